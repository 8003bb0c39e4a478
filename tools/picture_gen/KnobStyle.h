// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StyleValue.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace qoru::vael::pictures {

// How one knob style looks, read from an entry of the knob style table. Lengths are fractions of
// the knob square's side, so one style draws at every size; the knob's centre is the square's.
// A knob is a stack of parts drawn bottom to top; every part turns with the knob, the light
// stays put.
struct KnobMaterial {
    enum class Finish { plastic, metal, brushed };
    juce::Colour colour;
    Finish finish = Finish::plastic;
    // Strength of the specular highlight, 0 (matte) to 1 (polished).
    float gloss = 0.3f;
};

struct KnobPart {
    enum class Kind { disc, bar, line, dot };
    // disc: the face's shape; cone slopes from innerRadius out to radius.
    enum class Face { flat, dome, cone, brushed };
    // disc: what the outer rim (or the cone's slope) carries.
    enum class Edge { smooth, knurl, flutes, ribs };
    // bar: the outline of a pointer bar.
    enum class Shape { chickenhead, wedge, spade };

    Kind kind = Kind::disc;
    KnobMaterial material;
    float bevel = 0.02f;

    // disc
    float radius = 0.3f;
    float innerRadius = 0.0f;
    Face face = Face::flat;
    Edge edge = Edge::smooth;
    int count = 0;
    float depth = 0.0f;

    // bar: reaches `length` towards the pointer and `tail` behind the centre, `width` wide.
    Shape shape = Shape::chickenhead;
    float length = 0.4f;
    float tail = 0.2f;
    float width = 0.15f;

    // line (from `from` to `to` along the pointer, `width` wide) and dot (at `from`, `radius`)
    juce::Colour colour;
    bool engraved = false;
    float from = 0.0f;
    float to = 0.0f;
};

struct KnobStyle {
    std::string style;
    // Size tokens this style is drawn at ("s", "m", "l").
    std::vector<std::string> sizes;
    std::vector<KnobPart> parts;
    // The cast shadow: blur radius, distance away from the light, opacity.
    float shadowRadius = 0.03f;
    float shadowOffset = 0.025f;
    float shadowOpacity = 0.5f;

    // Reads one entry of "styles"; `materials` is the table's "materials" object. Throws
    // StyleError naming the entry for anything missing, unknown or out of range.
    static KnobStyle read(const StyleValue& entry, const StyleValue& materials);
};

} // namespace qoru::vael::pictures
