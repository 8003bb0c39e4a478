// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::ui::alignment {

// Where a module's detail picture sits in the effect detail view. The numbers are stable: the
// views compare against them.
enum class Horizontal : int {
    centre = 0,
    right = 1,
    left = 2,
};

} // namespace qoru::vael::ui::alignment
