// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qoru::vael::ui {

// The desktop's font service (fontconfig): the family of the user-interface font and the faces a
// family has. Any thread may call these; each call asks fontconfig again.

// The family name of the desktop's user-interface font: fontconfig's best match for "sans-serif"
// after the user's and the system's configuration. Empty when fontconfig matches nothing.
juce::String system_font_family();

// One installed face of a family, as fontconfig describes it.
struct InstalledFace {
    static constexpr int regular_weight = 80;
    static constexpr int bold_weight = 200;
    static constexpr int normal_width = 100;

    // The face's style names, the primary (usually English) name first.
    juce::StringArray styles;
    // Fontconfig's weight scale: 80 regular, 200 bold, 210 black.
    int weight = regular_weight;
    // Fontconfig's width scale: 100 normal, below condensed, above expanded.
    int width = normal_width;
    // False for italic and oblique faces.
    bool upright = true;
};

// Every scalable face fontconfig knows of `family` (exact family name, any of its names); empty
// for an unknown family.
std::vector<InstalledFace> installed_faces(const juce::String& family);

// The framework's height for a point height `size`: on this platform a point height already is
// the height the framework expects, so `size` comes back unchanged.
float font_pixel_height(float size);

} // namespace qoru::vael::ui
