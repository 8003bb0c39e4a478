// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qoru::vael::ui {

// The one place where the editor's fonts are made. Three families exist: the desktop's
// user-interface font (styles regular and heavy), a bold neo-grotesque for the titles of other
// makers' amplifiers and pedals, and the brand typeface embedded in the program for headings,
// badges and the maker's own amplifiers and pedals.
//
// Sizes are point heights: every font returned has point height `size`. Callers own the returned
// value and add their own variations (kerning, underline) to it. Message thread only, except that
// the first brandFont() call may race another safely.
//
// The desktop faces are chosen once, on the first call: the family fontconfig names for
// "sans-serif" (or the framework's own default sans when the framework does not know it), its
// regular face, and its heaviest upright face of normal width for "Heavy". When the bold family
// is not installed its titles fall back to the desktop family's bold face.
class Font {
public:
    Font() = delete;

    // The family and the style names the constructors below use on this desktop.
    static juce::String defaultFontFamily();
    static juce::String defaultFontStyle();
    static juce::String heavyFontStyle();
    static juce::String nonTalsenPedalFontStyle();
    static juce::String nonTalsenAmpFontStyle();
    static juce::String nonTalsenPedalFontFamily();

    // Desktop family, regular, extra kerning 0.025.
    static juce::Font defaultFont(float size);
    // Desktop family, heaviest style, no extra kerning.
    static juce::Font heavyFont(float size);
    // Bold neo-grotesque, extra kerning 0.025.
    static juce::Font nonTalsenPedalFont(float size);
    // The same font as nonTalsenPedalFont.
    static juce::Font nonTalsenAmpFont(float size);
    // The embedded brand typeface, no extra kerning. Every call shares one typeface object, made
    // from the embedded font data on the first call and released when the framework shuts down.
    static juce::Font brandFont(float size);
    // brandFont(size).
    static juce::Font talsenPedalFont(float size);
};

} // namespace qoru::vael::ui
