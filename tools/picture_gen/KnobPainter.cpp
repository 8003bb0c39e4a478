// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnobPainter.h"

#include "Canvas.h"
#include "Relief.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace qoru::vael::pictures {

namespace {

// Paints one knob picture from a list of parts, under a light that stays put while the knob turns.
// paint() builds a Frame, which holds the canvas and the rotation for the turned shapes, lays the
// shadows first and then draws the parts in list order, so later parts cover earlier ones. A disc
// or bar starts with its base fill and ends with its gloss. Style measures are fractions of the
// canvas width, and angles run clockwise from straight up, so the outlines and the shading agree
// on directions.
constexpr float pi = std::numbers::pi_v<float>;

// How a finish takes the light: the spread of the base gradient and the strength of the rim.
struct FinishResponse {
    // The first two are shade amounts for the ends of the base gradient, positive towards the
    // light and negative away from it; the rim values are strengths for the bevel and stay
    // positive.
    float lit;
    float dark;
    float rimLit;
    float rimDark;
};

FinishResponse response(KnobMaterial::Finish finish)
{
    switch (finish) {
    case KnobMaterial::Finish::metal:
        return { 0.55f, -0.45f, 0.75f, 0.65f };
    case KnobMaterial::Finish::brushed:
        return { 0.35f, -0.35f, 0.6f, 0.6f };
    // Plastic shares the final return, so a finish the switch does not name is treated as plastic
    // too.
    case KnobMaterial::Finish::plastic:
        break;
    }
    return { 0.22f, -0.32f, 0.45f, 0.55f };
}

// A small repeatable pseudo-random number in [-1, 1] for ring k, so brushing is the same in every
// frame and every run.
float ring_noise(int k)
{
    auto x = static_cast<std::uint32_t>(k) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // The remainder runs from 0 to 2000, so 0 gives -1, 1000 gives 0 and 2000 gives 1.
    return static_cast<float>(x % 2001u) / 1000.0f - 1.0f;
}

// Runs along the outer arc from a0 to a1 and back along the inner one. The opposite directions
// keep the hole open when the segment is a full turn, and an r0 of zero gives a pie slice.
juce::Path annulus_segment(juce::Point<float> centre, float r0, float r1, float a0, float a1)
{
    juce::Path p;
    p.addCentredArc(centre.x, centre.y, r1, r1, 0.0f, a0, a1, true);
    p.addCentredArc(centre.x, centre.y, r0, r0, 0.0f, a1, a0, false);
    p.closeSubPath();
    return p;
}

} // namespace

struct KnobPainter::Frame {
    // Members are initialised in this order, and each needs earlier ones: u the canvas, centre u,
    // and turn the centre. The transform rotates about the origin before moving to the centre; the
    // other way round the knob would swing about the canvas corner.
    Canvas canvas;
    float u;
    juce::Point<float> centre;
    float angle;
    // Knob coordinates (canvas pixels, pointer along -y, origin at the centre) to the canvas.
    juce::AffineTransform turn;

    Frame(int side, int oversampling, float pointerAngle)
        : canvas(side, side, oversampling)
        , u(canvas.width())
        , centre(u / 2.0f, u / 2.0f)
        , angle(pointerAngle)
        , turn(juce::AffineTransform::rotation(pointerAngle).translated(centre))
    {
    }

    juce::Graphics& g() { return canvas.graphics(); }
};

KnobPainter::KnobPainter(Lighting light, int oversampling)
    : light_(light)
    , oversampling_(oversampling)
{
}

juce::Image KnobPainter::paint(const KnobStyle& style, int side, float angle) const
{
    Frame frame(side, oversampling_, angle);
    // Lines and dots lie on the surface of other parts, so they add nothing to the shadow.
    std::vector<juce::Path> silhouette;
    for (const auto& part : style.parts) {
        if (part.kind == KnobPart::Kind::disc)
            silhouette.push_back(discOutline(frame, part));
        else if (part.kind == KnobPart::Kind::bar)
            silhouette.push_back(barOutline(frame, part));
    }
    const auto away = -light_.towardsLight();
    const auto area = frame.canvas.image().getBounds();
    // A broad cast shadow and a tight contact shadow where the knob meets the panel.
    Canvas::drawSoftShadow(frame.g(), silhouette, area, style.shadowRadius * frame.u,
        away * (style.shadowOffset * frame.u), juce::Colours::black.withAlpha(style.shadowOpacity));
    Canvas::drawSoftShadow(frame.g(), silhouette, area, style.shadowRadius * frame.u * 0.3f,
        away * (style.shadowOffset * frame.u * 0.25f),
        juce::Colours::black.withAlpha(style.shadowOpacity * 0.8f));

    for (const auto& part : style.parts) {
        switch (part.kind) {
        case KnobPart::Kind::disc:
            paintDisc(frame, part);
            break;
        case KnobPart::Kind::bar:
            paintBar(frame, part);
            break;
        case KnobPart::Kind::line:
        case KnobPart::Kind::dot:
            paintMark(frame, part);
            break;
        }
    }
    return frame.canvas.finish();
}

juce::Path KnobPainter::discOutline(const Frame& frame, const KnobPart& part) const
{
    const float r = part.radius * frame.u;
    juce::Path outline;
    // Knurled and ribbed discs stay round here as well; paintDisc() draws their ridges inside the
    // circle. A circle looks the same at any angle, so it skips the turn.
    if (part.edge != KnobPart::Edge::flutes) {
        outline.addEllipse(frame.centre.x - r, frame.centre.y - r, 2 * r, 2 * r);
        return outline;
    }
    // Round scallops cut into the rim, centred between the pointer and its neighbours.
    const float depth = part.depth * frame.u;
    const float halfWidth = pi / static_cast<float>(part.count) * 0.62f;
    const int points = part.count * 32;
    for (int i = 0; i < points; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / static_cast<float>(points);
        const float slot = 2.0f * pi / static_cast<float>(part.count);
        // First the signed angle to the nearest multiple of a slot, then the distance to the
        // nearest scallop centre half a slot away. With 6 scallops the slot is 60 degrees and
        // halfWidth 18.6: at 0 degrees the distance is 30 and the rim stays full, at 15 it is 15
        // and the cut is 0.59 of the depth, at 30 it is 0 and the cut is full.
        float offset = std::fmod(a + slot / 2.0f, slot) - slot / 2.0f;
        offset = std::abs(std::abs(offset) - slot / 2.0f);
        const float bump
            = offset < halfWidth ? std::sqrt(1.0f - (offset / halfWidth) * (offset / halfWidth)) : 0.0f;
        const float radius = r - depth * bump;
        const juce::Point<float> p(std::sin(a) * radius, -std::cos(a) * radius);
        if (i == 0)
            outline.startNewSubPath(p);
        else
            outline.lineTo(p);
    }
    outline.closeSubPath();
    outline.applyTransform(frame.turn);
    return outline;
}

juce::Path KnobPainter::barOutline(const Frame& frame, const KnobPart& part) const
{
    const float length = part.length * frame.u;
    const float tail = part.tail * frame.u;
    const float hw = part.width * frame.u / 2.0f;
    const float tip = hw * 0.2f;
    // Drawn with the pointer straight up and turned at the end. The chickenhead and wedge go round
    // clockwise from the left of the tip or body, and their left and right control points mirror
    // each other, so change both sides together.
    juce::Path p;
    switch (part.shape) {
    case KnobPart::Shape::chickenhead:
        p.startNewSubPath(-tip, -length + tip);
        p.quadraticTo(0.0f, -length - tip * 0.6f, tip, -length + tip);
        p.cubicTo(hw * 0.45f, -length * 0.45f, hw, -length * 0.12f, hw, tail * 0.15f);
        p.cubicTo(hw, tail * 0.8f, hw * 0.6f, tail, 0.0f, tail);
        p.cubicTo(-hw * 0.6f, tail, -hw, tail * 0.8f, -hw, tail * 0.15f);
        p.cubicTo(-hw, -length * 0.12f, -hw * 0.45f, -length * 0.45f, -tip, -length + tip);
        break;
    case KnobPart::Shape::wedge:
        // Full width for the inner half, so the nose stands out of a body drawn over it.
        p.startNewSubPath(-hw, 0.0f);
        p.lineTo(-hw, -length * 0.5f);
        p.lineTo(-tip, -length + tip);
        p.quadraticTo(0.0f, -length - tip * 0.4f, tip, -length + tip);
        p.lineTo(hw, -length * 0.5f);
        p.lineTo(hw, 0.0f);
        // A curve with both control points at the same height reaches three quarters of it, so 1.3
        // brings the rounded end to 0.975 of the tail.
        p.cubicTo(hw, tail * 1.3f, -hw, tail * 1.3f, -hw, 0.0f);
        break;
    case KnobPart::Shape::spade:
        p.addRoundedRectangle(-hw, -length, 2 * hw, length + tail, hw);
        break;
    }
    p.closeSubPath();
    p.applyTransform(frame.turn);
    return p;
}

void KnobPainter::paintFace(Frame& frame, const KnobPart& part, const juce::Path& outline, float radius) const
{
    auto& g = frame.g();
    const auto base = part.material.colour;
    const auto towards = light_.towardsLight();
    const auto c = frame.centre;
    const auto finish = response(part.material.finish);

    // The dome's gradient starts half a radius towards the light and runs for 1.5 radii, so its
    // darkest tone lands on the rim opposite the light. Brushed and cone faces also take the flat
    // gradient, as the ground for their detail below.
    if (part.face == KnobPart::Face::dome) {
        juce::ColourGradient dome(Lighting::shade(base, finish.lit + 0.3f), c + towards * (radius * 0.5f),
            Lighting::shade(base, finish.dark - 0.15f),
            c + towards * (radius * 0.5f) + juce::Point<float>(radius * 1.5f, 0.0f), true);
        dome.addColour(0.45, base);
        g.setGradientFill(dome);
    } else {
        juce::ColourGradient flat(Lighting::shade(base, finish.lit), c + towards * radius,
            Lighting::shade(base, finish.dark), c - towards * radius, false);
        if (part.material.finish == KnobMaterial::Finish::metal) {
            // Polished metal mirrors the room: a bright band near the light, a dark one across
            // the middle and a little light bounced back at the far edge.
            flat.addColour(0.35, Lighting::shade(base, 0.1f));
            flat.addColour(0.7, Lighting::shade(base, -0.45f));
        }
        g.setGradientFill(flat);
    }
    g.fillPath(outline);

    if (part.face == KnobPart::Face::brushed) {
        g.saveState();
        g.reduceClipRegion(outline);
        const float step = 1.1f * frame.canvas.scale();
        int k = 0;
        // The rings are centred and their noise depends only on k, so the brushing does not
        // flicker from frame to frame.
        for (float r = step; r < radius; r += step, ++k) {
            const float n = ring_noise(k);
            g.setColour((n > 0 ? juce::Colours::white : juce::Colours::black).withAlpha(0.07f * std::abs(n)));
            g.drawEllipse(c.x - r, c.y - r, 2 * r, 2 * r, step);
        }
        // The brushing catches the light in a band through the centre along the light's axis.
        const int segments = 180;
        const float lightAngle = std::atan2(towards.x, -towards.y);
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2.0f * pi * static_cast<float>(i) / segments;
            const float a1 = 2.0f * pi * static_cast<float>(i + 1) / segments;
            // The absolute cosine lights both ends of the axis, and the power narrows the band: 30
            // degrees off the axis gives 0.42 and a white tint, 60 degrees gives 0.016 and a dark
            // one. The switch falls at about 35 degrees.
            const float along = std::pow(std::abs(std::cos((a0 + a1) / 2.0f - lightAngle)), 6.0f);
            const auto tint = along > 0.3f
                ? juce::Colours::white.withAlpha(0.42f * part.material.gloss * along)
                : juce::Colours::black.withAlpha(0.14f * (1.0f - along));
            g.setColour(tint);
            // Each slice runs slightly into the next and past the rim, which hides hairline seams
            // between the antialiased edges; the clip trims the outside.
            g.fillPath(annulus_segment(c, 0.0f, radius + 1.0f, a0, a1 + 0.004f));
        }
        g.restoreState();
    }

    if (part.face == KnobPart::Face::cone) {
        const float inner = part.innerRadius * frame.u;
        g.saveState();
        g.reduceClipRegion(outline);
        const int segments = 240;
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2.0f * pi * static_cast<float>(i) / segments;
            const float a1 = 2.0f * pi * static_cast<float>(i + 1) / segments;
            // Each slice of the slope is lit by the direction of its middle: a facing of 1 shades
            // by 0.65, a facing of -1 by -0.75.
            const float f = light_.facing((a0 + a1) / 2.0f);
            g.setColour(Lighting::shade(base, 0.7f * f - 0.05f));
            g.fillPath(annulus_segment(c, inner, radius + 1.0f, a0, a1 + 0.004f));
        }
        g.restoreState();
    }
}

void KnobPainter::paintSpecular(Frame& frame, const juce::Path& outline, float radius, float gloss) const
{
    if (gloss <= 0.0f)
        return;
    auto& g = frame.g();
    const auto towards = light_.towardsLight();
    const float azimuth = std::atan2(towards.x, -towards.y);
    g.saveState();
    // Clip before adding the transform, because the outline is in canvas coordinates.
    g.reduceClipRegion(outline);
    // Squeezes the spot, turns its short axis towards the light and then moves it there. For a
    // radius of 100 the centre lies 48 towards the light and the spot reaches 30 further, so it
    // ends at 78, inside the rim.
    g.addTransform(juce::AffineTransform::scale(1.0f, 0.55f)
                       .rotated(azimuth)
                       .translated(frame.centre + towards * (radius * 0.48f)));
    const float r = radius * 0.55f;
    juce::ColourGradient spot(juce::Colours::white.withAlpha(0.75f * gloss), 0.0f, 0.0f,
        juce::Colours::white.withAlpha(0.0f), r, 0.0f, true);
    spot.addColour(0.35, juce::Colours::white.withAlpha(0.35f * gloss));
    g.setGradientFill(spot);
    g.fillEllipse(-r, -r, 2 * r, 2 * r);
    g.restoreState();
}

void KnobPainter::paintDisc(Frame& frame, const KnobPart& part) const
{
    auto& g = frame.g();
    const auto outline = discOutline(frame, part);
    const float radius = part.radius * frame.u;
    const auto base = part.material.colour;
    const auto c = frame.centre;
    paintFace(frame, part, outline, radius);

    const bool onCone = part.face == KnobPart::Face::cone;
    if (part.edge == KnobPart::Edge::knurl || part.edge == KnobPart::Edge::ribs) {
        // Ridges round the rim (or up the cone's slope), each lit by the way its two flanks face.
        const float r1 = radius + 1.0f;
        const float r0 = onCone ? part.innerRadius * frame.u : radius - part.depth * frame.u;
        const float slot = 2.0f * pi / static_cast<float>(part.count);
        const bool faceted = part.edge == KnobPart::Edge::ribs;
        g.saveState();
        g.reduceClipRegion(outline);
        // The dark ring shows between the ridges as their grooves. A cone skips it, so its shaded
        // slope shows through instead.
        if (!onCone) {
            g.setColour(Lighting::shade(base, -0.6f));
            g.fillPath(annulus_segment(c, r0, r1, 0.0f, 2.0f * pi));
        }
        for (int i = 0; i < part.count; ++i) {
            // Ridges start from the pointer angle and so turn with the knob, while their tone
            // comes from the fixed light. With 40 of them a slot is 9 degrees: a knurl ridge
            // covers 5.4 of it in one tone, and a rib 7.56 in two flanks lit as if facing 45
            // degrees to either side.
            const float a = frame.angle + slot * static_cast<float>(i);
            const float half = slot * (faceted ? 0.42f : 0.3f);
            if (faceted) {
                g.setColour(
                    Lighting::shade(base, 0.75f * light_.facing(a - pi / 4.0f) + (onCone ? 0.05f : -0.05f)));
                g.fillPath(annulus_segment(c, r0, r1, a - half, a + 0.002f));
                g.setColour(
                    Lighting::shade(base, 0.75f * light_.facing(a + pi / 4.0f) + (onCone ? 0.05f : -0.05f)));
                g.fillPath(annulus_segment(c, r0, r1, a - 0.002f, a + half));
            } else {
                g.setColour(Lighting::shade(base, 0.2f + 0.55f * light_.facing(a)));
                g.fillPath(annulus_segment(c, r0, r1, a - half, a + half));
            }
        }
        g.restoreState();
    }

    if (part.edge == KnobPart::Edge::flutes) {
        // A shallow channel runs in from every scallop; its walls face the light unevenly.
        const float slot = 2.0f * pi / static_cast<float>(part.count);
        const float depth = part.depth * frame.u;
        // 0.31 of a slot is the half width of a scallop in discOutline(), so this is the scallop's
        // chord, widened by 1.6. Change the 0.62 in both places together.
        const float width = 2.0f * radius * std::sin(slot * 0.62f / 2.0f) * 1.6f;
        g.saveState();
        g.reduceClipRegion(outline);
        for (int i = 0; i < part.count; ++i) {
            const float a = frame.angle + slot * (static_cast<float>(i) + 0.5f);
            const auto place = juce::AffineTransform::rotation(a).translated(c);
            juce::Path channel;
            channel.addRoundedRectangle(-width / 2.0f, -radius - 1.0f, width, depth * 3.4f, width / 2.0f);
            channel.applyTransform(place);
            const auto left = juce::Point<float>(-width / 2.0f, -radius + depth).transformedBy(place);
            const auto right = juce::Point<float>(width / 2.0f, -radius + depth).transformedBy(place);
            // The left wall faces right across the channel and the right wall faces left, hence
            // the quarter turns in opposite directions.
            juce::ColourGradient walls(Lighting::shade(base, 0.55f * light_.facing(a + pi / 2.0f) - 0.2f),
                left, Lighting::shade(base, 0.55f * light_.facing(a - pi / 2.0f) - 0.2f), right, false);
            walls.addColour(0.5, Lighting::shade(base, -0.3f));
            g.setGradientFill(walls);
            // Must follow setGradientFill(), which replaces the fill together with its opacity.
            g.setOpacity(0.85f);
            g.fillPath(channel);
        }
        g.restoreState();
    }

    const auto finish = response(part.material.finish);
    Relief::bevel(frame.canvas.image(), outline, light_, part.bevel * frame.u, finish.rimLit, finish.rimDark);

    if (onCone) {
        // The flat top of a cone: its own face and rim.
        KnobPart top = part;
        // With the face left as a cone, paintFace() would draw the slope again instead of a flat
        // top.
        top.face = KnobPart::Face::flat;
        top.edge = KnobPart::Edge::smooth;
        top.radius = part.innerRadius;
        const float inner = part.innerRadius * frame.u;
        juce::Path topOutline;
        topOutline.addEllipse(c.x - inner, c.y - inner, 2 * inner, 2 * inner);
        paintFace(frame, top, topOutline, inner);
        Relief::bevel(frame.canvas.image(), topOutline, light_, part.bevel * frame.u * 0.7f,
            finish.rimLit * 0.8f, finish.rimDark * 0.6f);
        paintSpecular(frame, topOutline, inner, part.material.gloss);
    } else {
        // Ridges take up the outer `depth` of the disc, so the highlight is sized to the face
        // inside them.
        const float faceRadius = part.edge == KnobPart::Edge::smooth || part.edge == KnobPart::Edge::flutes
            ? radius
            : radius - part.depth * frame.u;
        paintSpecular(frame, outline, faceRadius, part.material.gloss);
    }
}

void KnobPainter::paintBar(Frame& frame, const KnobPart& part) const
{
    auto& g = frame.g();
    const auto outline = barOutline(frame, part);
    const auto base = part.material.colour;
    const auto towards = light_.towardsLight();
    const auto c = frame.centre;
    const float reach = part.length * frame.u;
    const auto finish = response(part.material.finish);

    g.setGradientFill(juce::ColourGradient(Lighting::shade(base, finish.lit), c + towards * reach,
        Lighting::shade(base, finish.dark), c - towards * reach, false));
    g.fillPath(outline);

    // A ridge runs along the bar: each flank is lit by the way it faces.
    const float hw = part.width * frame.u / 2.0f;
    const auto left = juce::Point<float>(-hw, 0.0f).transformedBy(frame.turn);
    const auto right = juce::Point<float>(hw, 0.0f).transformedBy(frame.turn);
    // Turns a facing into a translucent tint: 1 gives white at 0.3, -1 gives black at 0.35, and 0
    // leaves the base colour as it is.
    const auto tint = [](float f) {
        return f > 0 ? juce::Colours::white.withAlpha(0.3f * f) : juce::Colours::black.withAlpha(-0.35f * f);
    };
    const auto leftTint = tint(light_.facing(frame.angle - pi / 2.0f));
    const auto rightTint = tint(light_.facing(frame.angle + pi / 2.0f));
    juce::ColourGradient flanks(leftTint, left, rightTint, right, false);
    // Each tint holds up to 0.46 or from 0.54, so the change falls in the middle 8 percent of the
    // width and reads as a ridge: 3.2 pixels on a bar 40 wide.
    flanks.addColour(0.46, leftTint);
    flanks.addColour(0.54, rightTint);
    g.setGradientFill(flanks);
    g.fillPath(outline);

    Relief::bevel(frame.canvas.image(), outline, light_, part.bevel * frame.u, finish.rimLit, finish.rimDark);
    paintSpecular(frame, outline, reach * 0.6f, part.material.gloss * 0.7f);
}

void KnobPainter::paintMark(Frame& frame, const KnobPart& part) const
{
    auto& g = frame.g();
    juce::Path mark;
    float width = 0.0f;
    if (part.kind == KnobPart::Kind::line) {
        width = part.width * frame.u;
        // `from` and `to` are distances from the centre, with `to` the outer one. On a canvas 300
        // wide, 0.2 to 0.4 gives a line from 60 to 120 pixels out. A dot uses `from` for its
        // centre.
        const float y0 = -part.to * frame.u;
        mark.addRoundedRectangle(-width / 2.0f, y0, width, (part.to - part.from) * frame.u, width / 2.0f);
    } else {
        const float r = part.radius * frame.u;
        width = 2.0f * r;
        mark.addEllipse(-r, -part.from * frame.u - r, 2 * r, 2 * r);
    }
    mark.applyTransform(frame.turn);
    g.setColour(part.colour);
    g.fillPath(mark);
    // The relief comes after the flat colour, which would otherwise cover it, and its size follows
    // the width of the mark.
    if (part.engraved)
        Relief::engrave(frame.canvas.image(), mark, light_, width * 0.45f, 0.35f, 0.6f);
    else
        Relief::bevel(frame.canvas.image(), mark, light_, width * 0.3f, 0.3f, 0.25f);
}

} // namespace qoru::vael::pictures
