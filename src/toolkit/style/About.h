// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

// The about window.
namespace qoru::vael::ui::spec::about {

inline const juce::Colour info_background_color { 0xff333333 };

// Default 11.
juce::Font info_label_font();

inline constexpr char splash_image_key[] = "splashscreen";

// The window's background: vertical, 0xff161616 at y = 0 to 0xff252829 at y = 460, passing
// 0xff212223 at 0.74. A new gradient on every call.
juce::ColourGradient gradient();
// The hidden view's background: vertical, info_background_color at y = 549 and y = 749, fully
// transparent at 0.25 and 0.75 between them. A new gradient on every call.
juce::ColourGradient easter_egg_gradient();

} // namespace qoru::vael::ui::spec::about
