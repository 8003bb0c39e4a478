// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Screenshot.h"

namespace qoru::e2e::layout {

// Where the editor's controls are in its main window at the start size the scenarios' screen gives it
// (1440 x 880: the 24-pixel menu bar over the 1440 x 856 main area). Positions are the window's own
// pixels. The main area: the left column (428 wide: the bank list, 172, beside the preset list, 256)
// and the content beside it; both start with a 76-pixel header under the menu bar.
inline constexpr int menuBarHeight = 24;
inline constexpr int headerHeight = 76;
inline constexpr int leftColumnWidth = 428;
inline constexpr int bankColumnWidth = 172;
inline constexpr int presetColumnWidth = 256;
inline constexpr int presetRowHeight = 44;
inline constexpr int windowWidth = 1440;
inline constexpr int windowHeight = 880;

/// The content beside the left column, under its header: the signal chain, the no-amplifier screen.
inline constexpr Area content { leftColumnWidth, menuBarHeight + headerHeight, windowWidth - leftColumnWidth,
    windowHeight - menuBarHeight - headerHeight };

/// The middle of the preset list's row `row` while the list is scrolled to its top.
inline constexpr Point presetRow(int row)
{
    return { bankColumnWidth + presetColumnWidth / 2, menuBarHeight + headerHeight + row * presetRowHeight + presetRowHeight / 2 };
}

/// The no-amplifier screen's "Rescan" button, centred under its picture.
inline constexpr Area rescanButton { 875, 675, 120, 50 };
inline constexpr Rgb rescanGreen { 39, 146, 94 };

/// Whether the picture of the window shows the no-amplifier screen (its green Rescan button).
inline bool shows_no_amp(const Screenshot& window)
{
    return window.shareNear(rescanButton, rescanGreen, 10) > 0.5;
}

} // namespace qoru::e2e::layout
