// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own embedded assets for control tests and sheets: one registry for the whole run,
// and each knob frame set decoded once, on first use. Everything is released when the tests end
// (before the framework counts its leaked objects). Message thread only.
#include "assets/KnobSequenceLoader.h"
#include "assets/Resources.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace qoru::vael::ui::testing {

const Resources& shipped_resources();
// The frames of a shipped knob style at density 2.
const KnobSequenceLoader& shipped_knob(const std::string& style, SizeClass size);
// A shipped legend at density 2, or the null image.
juce::Image shipped_legend(const std::string& name, SizeClass size);

} // namespace qoru::vael::ui::testing
