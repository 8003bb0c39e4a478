// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace qoru::vael::pictures {

// Drawing pieces shared by the amplifier, case, lamp and application pictures. Every function
// draws into `g` in its pixels and keeps no state, so any thread may call them with its own
// Graphics. Randomness is seeded by the caller, so every build draws the same pixels.
class GearDrawing {
public:
    // A box with rounded corners lit from the upper left: `colour` darkening downwards, a light
    // rim on top and a dark one below.
    static void litBox(juce::Graphics& g, juce::Rectangle<float> box, float radius, juce::Colour colour);

    // Vinyl covering: the base colour with a fine pebbled grain of `grain` pixels.
    static void tolex(
        juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float grain, std::uint32_t seed);

    // Speaker cloth: "weave", "slats", "mesh" or "diagonal", with threads `pitch` pixels apart.
    static void grille(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
        const juce::String& pattern, float pitch);

    // A cross-head screw of radius `r`.
    static void screw(juce::Graphics& g, juce::Point<float> centre, float r);

    // A round lens in a metal bezel; `on` lights it with a glow around it.
    static void lamp(
        juce::Graphics& g, juce::Point<float> centre, float r, juce::Colour lens, bool on, bool jewel);

    // A soft drop shadow under a rounded box.
    static void shadow(juce::Graphics& g, juce::Rectangle<float> box, float radius, float spread);

    // A lighter or darker colour by `amount` (-1 to 1) of brightness.
    static juce::Colour shade(juce::Colour colour, float amount);
};

} // namespace qoru::vael::pictures
