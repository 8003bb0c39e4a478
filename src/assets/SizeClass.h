// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::ui {

// Size class of a knob and of the pictures drawn for it. The numbers are part of the log texts
// and of the module layout records (whose Knobs::Size is this type).
enum class SizeClass : int {
    small = 0,
    medium = 1,
    large = 2,
};

} // namespace qoru::vael::ui
