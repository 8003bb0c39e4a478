// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::ui {

// The row object of a list of plain text rows.
struct SimpleListItemObject {
    std::string text;
};

} // namespace qoru::vael::ui
