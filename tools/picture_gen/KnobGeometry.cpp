// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnobGeometry.h"

#include <numbers>

namespace qoru::vael::pictures {

// Converts the knob table's settings into square sides and pointer angles. frameAngle() reduces a
// frame number to a travel between 0 and 1 and leaves the rest to travelAngle(), so frames and
// legends follow the same sweep.
int KnobGeometry::sidePoints(const std::string& size) const
{
    if (size == "s")
        return small;
    if (size == "m")
        return medium;
    if (size == "l")
        return large;
    throw StyleError("unknown knob size \"" + size + "\" (one of s, m, l)");
}

float KnobGeometry::travelAngle(float travel) const
{
    const float degrees = sweepDegrees * (travel - 0.5f);
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

float KnobGeometry::frameAngle(int frame) const
{
    // With 91 frames and a 300 degree sweep, frames 0, 45 and 90 point to -150, 0 and 150 degrees.
    // A single frame would divide by zero, hence the lower limit of 2 in read().
    return travelAngle(static_cast<float>(frame) / static_cast<float>(frames - 1));
}

KnobGeometry KnobGeometry::read(const StyleValue& root)
{
    KnobGeometry geometry;
    const auto sizes = root.at("sizes");
    geometry.small = sizes.integer("s", 8, 512);
    geometry.medium = sizes.integer("m", 8, 512);
    geometry.large = sizes.integer("l", 8, 512);
    geometry.density = root.integer("density", 1, 4);
    // Frame numbers are two digits in the file names.
    geometry.frames = root.integer("frames", 2, 100);
    geometry.sweepDegrees = static_cast<float>(root.number("sweep", 1.0, 360.0));
    return geometry;
}

} // namespace qoru::vael::pictures
