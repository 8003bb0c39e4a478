// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The dragging hand, the cursor over things that are picked up and moved (the preset rows' move
// handles): an open flat hand, white with a dark outline, its hot spot in the palm. Drawn here rather
// than taken from the framework, whose built-in picture for it is a GIF its decoder reads out of
// bounds. Message thread only.
juce::MouseCursor dragging_hand_cursor();

// The cursor's picture: `dragging_hand_size` pixels square, transparent around the hand.
juce::Image dragging_hand_picture();
inline constexpr int dragging_hand_size = 24;
// Where in the picture the pointer is.
inline constexpr juce::Point<int> dragging_hand_hot_spot { 12, 13 };

} // namespace qoru::vael::ui
