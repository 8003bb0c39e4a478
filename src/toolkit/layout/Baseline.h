// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Places `label` so that its text's baseline falls on `baseline`: bounds (x, baseline − the
// label font's ascent truncated towards zero, width, the font's height rounded up).
// Message thread only.
void layout_baseline(juce::Label& label, int baseline, int x, int width);

} // namespace qoru::vael::ui
