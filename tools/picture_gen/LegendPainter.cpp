// SPDX-License-Identifier: GPL-3.0-or-later
#include "LegendPainter.h"

#include "Canvas.h"

#include <cmath>

namespace qoru::vael::pictures {

// Paints a legend mark by mark: the shapes of one mark are gathered into a single path, which is
// then filled once over its soft halo, so later marks cover earlier ones. Radii and sizes are
// scaled by the canvas width, and the knob geometry turns travel into angles. The geometry is
// copied, but the lettering is held by reference and must outlive the painter.
LegendPainter::LegendPainter(const KnobGeometry& geometry, const Lettering& lettering, int oversampling)
    : geometry_(geometry)
    , lettering_(lettering)
    , oversampling_(oversampling)
{
}

juce::Image LegendPainter::paint(const LegendStyle& legend, int side) const
{
    Canvas canvas(side, side, oversampling_);
    auto& g = canvas.graphics();
    const float u = canvas.width();
    const juce::Point<float> c(u / 2.0f, u / 2.0f);
    // Angle 0 points up while y grows downwards, hence the minus on the cosine: an angle of pi/2
    // gives the direction (1, 0), straight to the right of the centre.
    const auto at = [&](float travel, float radius) {
        const float a = geometry_.travelAngle(travel);
        return c + juce::Point<float>(std::sin(a), -std::cos(a)) * (radius * u);
    };
    // A faint dark halo keeps light print readable on light panels, and the reverse.
    const auto halo = [&](const juce::Path& path, juce::Colour colour) {
        const auto shadow = colour.getPerceivedBrightness() > 0.5f ? juce::Colours::black.withAlpha(0.35f)
                                                                   : juce::Colours::white.withAlpha(0.18f);
        Canvas::drawSoftShadow(
            g, { path }, canvas.image().getBounds(), 0.006f * u, { 0.0f, 0.004f * u }, shadow);
        g.setColour(colour);
        g.fillPath(path);
    };

    for (const auto& mark : legend.marks) {
        juce::Path path;
        switch (mark.kind) {
        case LegendMark::Kind::dots:
            for (std::size_t i = 0; i < mark.positions.size(); ++i) {
                const bool end = i == 0 || i + 1 == mark.positions.size();
                // An endSize of 0 means no override, so the end dots then take the common size.
                const float r = (end && mark.endSize > 0.0f ? mark.endSize : mark.size) * u;
                const auto p = at(mark.positions[i], mark.radius);
                path.addEllipse(p.x - r, p.y - r, 2 * r, 2 * r);
            }
            break;
        case LegendMark::Kind::ticks:
            for (float travel : mark.positions) {
                const float a = geometry_.travelAngle(travel);
                juce::Path tick;
                // Built upright above the origin with its middle at the mark's radius: for u =
                // 200, radius 0.45 and size 0.02 it spans y from -92 to -88.
                tick.addRoundedRectangle(-mark.width * u / 2.0f, -mark.radius * u - mark.size * u / 2.0f,
                    mark.width * u, mark.size * u, mark.width * u / 2.0f);
                // Rotation has to come before the move to the centre, as it turns about the
                // origin; the other way round the tick would swing about the canvas corner.
                tick.applyTransform(juce::AffineTransform::rotation(a).translated(c));
                path.addPath(tick);
            }
            break;
        case LegendMark::Kind::labels:
            // Indexes positions by label without a check, relying on LegendStyle::read to have
            // made both lists equally long.
            for (std::size_t i = 0; i < mark.labels.size(); ++i)
                path.addPath(
                    lettering_.centred(mark.labels[i], mark.size * u, at(mark.positions[i], mark.radius)));
            break;
        case LegendMark::Kind::arc: {
            const float r = mark.radius * u;
            path.addCentredArc(
                c.x, c.y, r, r, 0.0f, geometry_.travelAngle(0.0f), geometry_.travelAngle(1.0f), true);
            // The shared fill below would fill the area between an open arc and its chord, so the
            // arc is replaced by the outline of its stroke.
            juce::Path stroked;
            juce::PathStrokeType(mark.width * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath(stroked, path);
            path = stroked;
            break;
        }
        }
        halo(path, mark.colour);
    }
    return canvas.finish();
}

} // namespace qoru::vael::pictures
