// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qoru::vael::ui {

// Where the main window starts: pure functions of the display's user area (the screen without
// panels and docks) and the thicknesses of the native frame around the window's client area.
namespace window_geometry {

    inline constexpr int minimumWidth = 1280;
    inline constexpr int minimumHeight = 768;
    inline constexpr int maximumWidth = 5120;
    inline constexpr int maximumHeight = 2880;
    // The largest size the window starts with.
    inline constexpr int initialMaximumWidth = 1440;
    inline constexpr int initialMaximumHeight = 856;

    struct Frame {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    // The client area's first size: what the user area leaves inside the frame, limited to
    // 1280 ... 1440 by 768 ... 856. It may be larger than the space available.
    juce::Rectangle<int> initial_size(juce::Rectangle<int> userArea, Frame frame);

    // The client area of `size`, centred with its frame inside `userArea`. A window larger than the
    // area keeps its frame's top-left corner inside it, so the title bar stays on the screen.
    juce::Rectangle<int> centred(juce::Rectangle<int> userArea, Frame frame, int width, int height);

} // namespace window_geometry
} // namespace qoru::vael::ui
