// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/SizeClass.h"

#include <juce_graphics/juce_graphics.h>

// Sizes and fonts of the amplifier and pedal pictures. Sizes are in points; the size class is the
// module layout's knob size (Knobs::Size), and a value outside small, medium and large is treated
// as large where a size is asked for.
namespace qoru::vael::ui::spec::knob {

// Small 72, medium 96, large (and any other value) 130.
float knob_size_in_points(SizeClass size);
// The knob with its title label below it, at the origin: small 72 x 96, medium 96 x 120,
// large (and any other value) 130 x 156.
juce::Rectangle<float> knob_bounds_in_points(SizeClass size);
// The label's share of the bounds: the bounds' height minus the knob size (24, 24, 26).
float knob_label_height_in_points(SizeClass size);
// The area of a module picture reserved for its knobs: (40, 18, 240, 216) on the maker's own
// designs, (28, 14, 264, 238) on the others.
juce::Rectangle<int> layout_bounds(bool isTalsen);
// The printing on a pedal: brand 25 with kerning 0.04 on the maker's designs, default 25 otherwise.
juce::Font pedal_silkscreen_font(bool isTalsen);
// The knob titles of a module picture, by knob size, maker and kind of module.
juce::Font pedal_title_font(SizeClass size, bool isTalsen, bool isAmp);

} // namespace qoru::vael::ui::spec::knob
