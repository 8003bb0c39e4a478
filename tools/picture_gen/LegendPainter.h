// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KnobGeometry.h"
#include "LegendStyle.h"
#include "Lettering.h"

#include <juce_graphics/juce_graphics.h>

namespace qoru::vael::pictures {

// Draws a legend on a transparent knob square: dots, ticks, labels and arcs placed along the
// knob's sweep, so mark i sits where the pointer stands at that travel. Labels stay upright.
// Safe to share between threads.
class LegendPainter {
public:
    LegendPainter(const KnobGeometry& geometry, const Lettering& lettering, int oversampling);

    // `side`: the square's side in output pixels.
    juce::Image paint(const LegendStyle& legend, int side) const;

private:
    KnobGeometry geometry_;
    const Lettering& lettering_;
    int oversampling_;
};

} // namespace qoru::vael::pictures
