// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StyleValue.h"

#include <string>

namespace qoru::vael::pictures {

// What knob frames and the legends behind them must agree on, from the top of knobs.json: the
// knob square's side per size token in points, the pixel density of the frames, the number of
// frames and the sweep of the pointer.
struct KnobGeometry {
    int small = 72;
    int medium = 96;
    int large = 130;
    int density = 2;
    int frames = 91;
    float sweepDegrees = 300.0f;

    // Side of the knob square in points for "s", "m" or "l"; throws StyleError for another token.
    int sidePoints(const std::string& size) const;

    // Pointer angle of frame `frame`, in radians clockwise from straight up; with `travel` in
    // [0, 1] for the legends, which mark positions along the same sweep.
    float frameAngle(int frame) const;
    float travelAngle(float travel) const;

    // Reads "sizes", "density", "frames" and "sweep" of the knob table's root.
    static KnobGeometry read(const StyleValue& root);
};

} // namespace qoru::vael::pictures
