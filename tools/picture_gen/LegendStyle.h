// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StyleValue.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace qoru::vael::pictures {

// One printed scale that sits behind a knob: marks placed along the knob's sweep, read from an
// entry of legends.json. Radii and sizes are fractions of the knob square's side.
struct LegendMark {
    enum class Kind { dots, ticks, labels, arc };
    Kind kind = Kind::dots;
    juce::Colour colour;
    // Where along the sweep, 0 (frame 00) to 1 (the last frame); evenly spread when not given.
    std::vector<float> positions;
    float radius = 0.45f;
    // dots: dot radius, with `endSize` for the first and last; ticks: length and width;
    // labels: cap height; arc: line width.
    float size = 0.015f;
    float endSize = 0.0f;
    float width = 0.01f;
    std::vector<std::string> labels;
};

struct LegendFile {
    std::string size;
    int density = 2;
};

struct LegendStyle {
    // One word (no "_"), the legend's asset name.
    std::string name;
    std::vector<LegendFile> files;
    std::vector<LegendMark> marks;

    // Throws StyleError naming the entry.
    static LegendStyle read(const StyleValue& entry);
};

} // namespace qoru::vael::pictures
