// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lighting.h"

#include <algorithm>
#include <cmath>

namespace qoru::vael::pictures {

// Stores the light as a unit vector, so that facing() is a plain dot product with the normal (sin,
// -cos) of the given angle: the cosine of the angle between the two.
Lighting::Lighting(float azimuth)
    : towards_(std::sin(azimuth), -std::cos(azimuth))
{
}

float Lighting::facing(float angle) const
{
    return std::sin(angle) * towards_.x - std::cos(angle) * towards_.y;
}

juce::Colour Lighting::shade(juce::Colour colour, float amount)
{
    amount = std::clamp(amount, -1.0f, 1.0f);
    // The blend stops at 0.65 or 0.8 even at full strength, so some of the base colour remains.
    if (amount >= 0.0f)
        return colour.interpolatedWith(juce::Colour(0xfffffbf0), amount * 0.65f);
    return colour.interpolatedWith(juce::Colours::black, -amount * 0.8f);
}

} // namespace qoru::vael::pictures
