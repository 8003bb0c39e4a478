// SPDX-License-Identifier: GPL-3.0-or-later
#include "GearDrawing.h"

#include <algorithm>
#include <cmath>

namespace qoru::vael::pictures {

// Paints pieces of gear as flat or gradient fills with translucent light and dark layers on top,
// so the order of the fills inside a function decides its look. Boxes and grilles derive their
// tones from one base colour through shade(), which blends towards white for a positive amount and
// towards black for a negative one: -0.22 moves a colour 22 percent of the way to black.
juce::Colour GearDrawing::shade(juce::Colour colour, float amount)
{
    return amount >= 0.0f ? colour.interpolatedWith(juce::Colours::white, amount)
                          : colour.interpolatedWith(juce::Colours::black, -amount);
}

void GearDrawing::litBox(juce::Graphics& g, juce::Rectangle<float> box, float radius, juce::Colour colour)
{
    g.setGradientFill(juce::ColourGradient(
        shade(colour, 0.10f), box.getTopLeft(), shade(colour, -0.22f), box.getBottomLeft(), false));
    g.fillRoundedRectangle(box, radius);
    const float rim = std::max(1.0f, box.getHeight() * 0.012f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.35f), box.getTopLeft(),
        juce::Colours::black.withAlpha(0.45f), box.getBottomLeft(), false));
    // A stroke straddles its outline, so the box shrinks by half the rim to keep the whole stroke
    // inside.
    g.drawRoundedRectangle(box.reduced(rim * 0.5f), radius, rim);
}

// Fills the area with the base colour, then lays a mostly transparent tile of random pebbles over
// it; a grain below one pixel stops after the plain fill. Adding or reordering the random draws
// changes the pattern for every seed.
void GearDrawing::tolex(
    juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float grain, std::uint32_t seed)
{
    g.setColour(colour);
    g.fillRect(area);
    if (grain < 1.0f)
        return;
    // The grain is drawn once into a tile and repeated: drawing every pebble of a large cabinet
    // one by one would cost most of the generator's time.
    const int side = std::max(16, static_cast<int>(grain * 40.0f));
    juce::Image tile(juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
    {
        juce::Graphics tg(tile);
        juce::Random random(static_cast<juce::int64>(seed));
        // A grain of 2 gives a tile 80 pixels wide and 6400 / 12 = 533 pebbles. The side grows
        // with the grain, so coarser grains keep the same density.
        const int count = static_cast<int>(static_cast<float>(side * side) / (grain * grain * 3.0f));
        for (int i = 0; i < count; ++i) {
            const float x = random.nextFloat() * static_cast<float>(side);
            const float y = random.nextFloat() * static_cast<float>(side);
            tg.setColour(random.nextBool() ? juce::Colours::white.withAlpha(0.05f)
                                           : juce::Colours::black.withAlpha(0.12f));
            tg.fillEllipse(x, y, grain, grain * 0.8f);
        }
    }
    g.setTiledImageFill(tile, static_cast<int>(area.getX()), static_cast<int>(area.getY()), 1.0f);
    g.fillRect(area);
}

// Lays a dark ground over the clipped area, draws the threads on it, then shades the whole cloth.
// A pattern name other than the three tested here gives the basket weave, without an error.
void GearDrawing::grille(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
    const juce::String& pattern, float pitch)
{
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(area.toNearestInt());
    g.setColour(shade(colour, -0.35f));
    g.fillRect(area);
    const float w = std::max(1.0f, pitch * 0.55f);
    if (pattern == "slats") {
        for (float y = area.getY(); y < area.getBottom(); y += pitch * 2.0f) {
            g.setGradientFill(juce::ColourGradient(
                shade(colour, 0.25f), 0.0f, y, shade(colour, -0.25f), 0.0f, y + pitch * 1.4f, false));
            g.fillRect(area.getX(), y, area.getWidth(), pitch * 1.4f);
        }
    } else if (pattern == "mesh") {
        // One period of staggered holes, repeated.
        const int period = std::max(2, static_cast<int>(std::lround(pitch)));
        // Odd rows sit half a period to the left, and the fifth dot refills their right end. With
        // a pitch of 10 that dot spans 35 to 40.5 in a tile of 40, and the first dot, from -5 to
        // 0.5, supplies the missing half pixel on the next repeat.
        juce::Image tile(juce::Image::ARGB, period * 4, period * 4, true, juce::SoftwareImageType());
        {
            juce::Graphics tg(tile);
            tg.setColour(shade(colour, 0.18f));
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 5; ++column)
                    tg.fillEllipse(static_cast<float>(column * period)
                            - (row % 2 == 0 ? 0.0f : 0.5f * static_cast<float>(period)),
                        static_cast<float>(row * period), w, w);
        }
        g.setTiledImageFill(tile, static_cast<int>(area.getX()), static_cast<int>(area.getY()), 1.0f);
        g.fillRect(area);
    } else if (pattern == "diagonal") {
        const float span = area.getHeight();
        // Each line runs sideways by the full height of the area, so the first one starts that far
        // to the left; otherwise the left corners would stay bare.
        for (float x = area.getX() - span; x < area.getRight(); x += pitch) {
            g.setColour(colour);
            g.drawLine(x, area.getBottom(), x + span, area.getY(), w);
            g.setColour(shade(colour, -0.15f));
            g.drawLine(x, area.getY(), x + span, area.getBottom(), w * 0.8f);
        }
    } else {
        // Basket weave: short alternating runs of threads.
        const float cell = pitch * 4.0f;
        int row = 0;
        for (float y = area.getY(); y < area.getBottom(); y += cell, ++row) {
            int column = 0;
            for (float x = area.getX(); x < area.getRight(); x += cell, ++column) {
                // Neighbouring cells alternate between horizontal and vertical threads. With a
                // pitch of 4 a cell is 16 wide and its four threads are centred at 2, 6, 10 and
                // 14.
                const bool across = ((row + column) % 2) == 0;
                for (int t = 0; t < 4; ++t) {
                    const float o = static_cast<float>(t) * pitch + pitch * 0.5f;
                    g.setColour(shade(colour, (t % 2 == 0 ? 0.08f : -0.06f)));
                    if (across)
                        g.fillRect(x, y + o - w * 0.5f, cell, w);
                    else
                        g.fillRect(x + o - w * 0.5f, y, w, cell);
                }
            }
        }
    }
    // The speaker behind the cloth shows as a faint darker disc.
    const float r = std::min(area.getWidth(), area.getHeight()) * 0.42f;
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.18f), area.getCentre(),
        juce::Colours::transparentBlack, area.getCentre().translated(r, 0.0f), true));
    g.fillEllipse(juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(area.getCentre()));
    // Cloth catches the light at the top.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.10f), area.getTopLeft(),
        juce::Colours::black.withAlpha(0.25f), area.getBottomLeft(), false));
    g.fillRect(area);
}

void GearDrawing::screw(juce::Graphics& g, juce::Point<float> centre, float r)
{
    const auto disc = juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(centre);
    g.setGradientFill(juce::ColourGradient(
        juce::Colour(0xffe8e8e8), disc.getTopLeft(), juce::Colour(0xff5a5a5a), disc.getBottomRight(), false));
    g.fillEllipse(disc);
    g.setColour(juce::Colour(0xff2a2a2a));
    // The two slots are tilted by about 17 degrees and stay square to each other: with a radius of
    // 10 one ends at (6, 1.8) and the other at (1.8, -6) from the centre.
    const float a = r * 0.6f;
    g.drawLine(
        centre.x - a, centre.y - a * 0.3f, centre.x + a, centre.y + a * 0.3f, std::max(1.0f, r * 0.25f));
    g.drawLine(
        centre.x - a * 0.3f, centre.y + a, centre.x + a * 0.3f, centre.y - a, std::max(1.0f, r * 0.25f));
}

// Works inwards from `r`: the metal ring has a radius of 0.78 r and the glass 0.64 r, so the glow
// shows in the band outside the ring, which an unlit lamp leaves untouched. The glass takes only
// hue and saturation from the lens colour; its brightness affects the glow alone.
void GearDrawing::lamp(
    juce::Graphics& g, juce::Point<float> centre, float r, juce::Colour lens, bool on, bool jewel)
{
    const auto bezel = juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(centre);
    if (on) {
        // The lit lens throws its colour onto the panel around the bezel.
        g.setGradientFill(juce::ColourGradient(
            lens.withAlpha(0.75f), centre, lens.withAlpha(0.0f), centre.translated(r * 1.0f, 0.0f), true));
        g.fillEllipse(bezel);
    }
    const auto ring = bezel.reduced(r * 0.22f);
    g.setGradientFill(juce::ColourGradient(
        juce::Colour(0xfff2f2f2), ring.getTopLeft(), juce::Colour(0xff4a4a4a), ring.getBottomRight(), false));
    g.fillEllipse(ring);
    const auto glass = ring.reduced(r * 0.14f);
    const float hue = lens.getHue();
    const float saturation = lens.getSaturation();
    if (on) {
        // Lit: a small hot core in the lens colour at full strength, darkening only at the rim.
        juce::ColourGradient light(juce::Colour::fromHSV(hue, saturation * 0.45f, 1.0f, 1.0f),
            glass.getCentre(), juce::Colour::fromHSV(hue, saturation, 0.62f, 1.0f), glass.getTopLeft(), true);
        // The gradient ends at the corner of the glass's square, 1.41 radii out, so this full
        // colour at 0.35 falls about half way from the centre to the rim.
        light.addColour(0.35, juce::Colour::fromHSV(hue, saturation, 1.0f, 1.0f));
        g.setGradientFill(light);
    } else {
        // Unlit: dull, dark glass with only a trace of its colour.
        g.setGradientFill(juce::ColourGradient(juce::Colour::fromHSV(hue, saturation * 0.6f, 0.26f, 1.0f),
            glass.getCentre(), juce::Colour::fromHSV(hue, saturation * 0.5f, 0.1f, 1.0f), glass.getTopLeft(),
            true));
    }
    g.fillEllipse(glass);
    if (jewel) {
        // Facets: a star of alternately lit triangles.
        const int facets = 8;
        // Each triangle spans 45 degrees, clockwise from the top. The count must stay even, or the
        // last facet would have the same tone as the first one beside it.
        for (int i = 0; i < facets; ++i) {
            const float a0 = juce::MathConstants<float>::twoPi * static_cast<float>(i) / facets;
            const float a1 = juce::MathConstants<float>::twoPi * static_cast<float>(i + 1) / facets;
            const float gr = glass.getWidth() * 0.5f;
            juce::Path facet;
            facet.startNewSubPath(centre);
            facet.lineTo(centre.x + gr * std::sin(a0), centre.y - gr * std::cos(a0));
            facet.lineTo(centre.x + gr * std::sin(a1), centre.y - gr * std::cos(a1));
            facet.closeSubPath();
            g.setColour(
                (i % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha(on ? 0.16f : 0.22f));
            g.fillPath(facet);
        }
    }
    g.setColour(juce::Colours::white.withAlpha(on ? 0.7f : 0.3f));
    g.fillEllipse(juce::Rectangle<float>(glass.getWidth() * 0.28f, glass.getHeight() * 0.2f)
                      .withCentre(glass.getRelativePoint(0.38f, 0.28f)));
}

// Stacks six translucent boxes of growing size, so the shadow is about 0.31 opaque where they all
// overlap (1 - 0.94^6) and 0.06 at its outer edge. The corner radius grows with the box to keep
// the corners concentric. Call it before drawing the box, or it darkens the box too.
void GearDrawing::shadow(juce::Graphics& g, juce::Rectangle<float> box, float radius, float spread)
{
    for (int i = 6; i >= 1; --i) {
        const float grow = spread * static_cast<float>(i) / 6.0f;
        g.setColour(juce::Colours::black.withAlpha(0.06f));
        g.fillRoundedRectangle(box.expanded(grow).translated(0.0f, spread * 0.4f), radius + grow);
    }
}

} // namespace qoru::vael::pictures
