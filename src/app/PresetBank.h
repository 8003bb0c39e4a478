// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::ui {

// The two preset banks of the browser column. No other value is valid: the bank list throws
// std::out_of_range for one, the presets cache answers it with no presets.
enum class PresetBank : int {
    // The presets stored on the amplifier ("My Amp Presets").
    Amp = 0,
    // The factory presets of the connected amplifier's family ("Factory Presets").
    Factory = 1,
};

} // namespace qoru::vael::ui
