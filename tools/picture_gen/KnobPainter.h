// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KnobStyle.h"
#include "Lighting.h"

#include <juce_graphics/juce_graphics.h>

namespace qoru::vael::pictures {

// Draws one frame of a knob: the style's parts turned by the pointer angle, under the fixed
// light, with a soft cast shadow, on a transparent square. Stateless apart from its settings, so
// one painter serves every thread.
class KnobPainter {
public:
    KnobPainter(Lighting light, int oversampling);

    // `side`: the square's side in output pixels. `angle`: the pointer's angle in radians,
    // clockwise from straight up.
    juce::Image paint(const KnobStyle& style, int side, float angle) const;

private:
    struct Frame;

    void paintDisc(Frame& frame, const KnobPart& part) const;
    void paintBar(Frame& frame, const KnobPart& part) const;
    void paintMark(Frame& frame, const KnobPart& part) const;
    void paintFace(Frame& frame, const KnobPart& part, const juce::Path& outline, float radius) const;
    void paintSpecular(Frame& frame, const juce::Path& outline, float radius, float gloss) const;

    juce::Path discOutline(const Frame& frame, const KnobPart& part) const;
    juce::Path barOutline(const Frame& frame, const KnobPart& part) const;

    Lighting light_;
    int oversampling_;
};

} // namespace qoru::vael::pictures
