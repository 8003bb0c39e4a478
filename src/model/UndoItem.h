// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru {

/// One step of an undo history: a snapshot and the label the user sees for it. Both are copied in;
/// a snapshot type whose copies share state (a preset's parameters) must be given a deep copy.
template <typename T> struct UndoItem {
    UndoItem(const T& item, const std::string& label)
        : item(item)
        , label(label)
    {
    }

    T item;
    std::string label;
};

} // namespace qoru
