// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lighting.h"

#include <juce_graphics/juce_graphics.h>

namespace qoru::vael::pictures {

// Raised and sunken edges for any outline: the edge facing the light is brightened and the one
// facing away darkened, in a band `width` canvas pixels wide that fades inwards. Works on the
// canvas pixels directly, so it composes with whatever was drawn inside the outline before.
class Relief {
public:
    // Raised: lit on the light's side. `lit` and `dark` are the strengths in [0, 1].
    static void bevel(juce::Image& canvas, const juce::Path& outline, const Lighting& light, float width,
        float lit, float dark);

    // Sunken (a groove or a dimple): dark on the light's side, lit on the far side.
    static void engrave(juce::Image& canvas, const juce::Path& outline, const Lighting& light, float width,
        float lit, float dark);

private:
    static void apply(juce::Image& canvas, const juce::Path& outline, juce::Point<float> towards, float width,
        float lit, float dark);
};

} // namespace qoru::vael::pictures
