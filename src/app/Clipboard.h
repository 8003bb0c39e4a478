// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"

#include <vector>

namespace qoru::vael::ui {

// A clipboard of items of type T that can be pasted at a target; paste answers a Result (what
// became of the paste, for the user to be told). Message thread only.
template <typename T, typename Target, typename Result = void> class Clipboard {
public:
    Clipboard() = default;
    virtual ~Clipboard() = default;

    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // The clipboard holds items; false at start.
    Property<bool> hasContent;
    // The copied items, in copy order.
    std::vector<T> items;

    virtual Result paste(const Target& target) = 0;
};

} // namespace qoru::vael::ui
