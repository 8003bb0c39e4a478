// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qoru::vael::pictures {

// The one light every picture is lit by. Angles are in radians, clockwise from "up" on screen
// (y grows downwards), the way a knob's pointer angle is measured.
class Lighting {
public:
    // `azimuth`: where the light comes from, e.g. -pi/4 for the upper left.
    explicit Lighting(float azimuth);

    // Unit vector from a surface towards the light, in screen coordinates.
    juce::Point<float> towardsLight() const { return towards_; }

    // How squarely a surface whose outward normal points at `angle` faces the light: 1 facing it,
    // -1 facing away.
    float facing(float angle) const;

    // `colour` lit by `amount` in [-1, 1]: towards a warm white above 0, towards black below.
    static juce::Colour shade(juce::Colour colour, float amount);

private:
    juce::Point<float> towards_;
};

} // namespace qoru::vael::pictures
