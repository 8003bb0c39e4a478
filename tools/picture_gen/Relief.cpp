// SPDX-License-Identifier: GPL-3.0-or-later
#include "Relief.h"

#include <algorithm>
#include <cmath>

namespace qoru::vael::pictures {

// Lights the edges of an outline by changing pixels the canvas already holds. Raised and sunken
// differ only in the sign of the light direction passed to apply(), which draws the outline into a
// coverage mask and compares each pixel with mask samples towards and away from the light. Mask
// and canvas data are both addressed from the corner of the same clipped box. The canvas must be
// ARGB, as its pixels are accessed as PixelARGB.
void Relief::bevel(
    juce::Image& canvas, const juce::Path& outline, const Lighting& light, float width, float lit, float dark)
{
    apply(canvas, outline, light.towardsLight(), width, lit, dark);
}

void Relief::engrave(
    juce::Image& canvas, const juce::Path& outline, const Lighting& light, float width, float lit, float dark)
{
    apply(canvas, outline, -light.towardsLight(), width, lit, dark);
}

void Relief::apply(juce::Image& canvas, const juce::Path& outline, juce::Point<float> towards, float width,
    float lit, float dark)
{
    const auto bounds
        = outline.getBounds().getSmallestIntegerContainer().expanded(2).getIntersection(canvas.getBounds());
    if (bounds.isEmpty())
        return;
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    juce::Image mask(juce::Image::SingleChannel, w, h, true, juce::SoftwareImageType());
    {
        // The inner scope ends the Graphics before the mask's pixels are read.
        juce::Graphics g(mask);
        g.setColour(juce::Colours::white);
        g.fillPath(outline,
            juce::AffineTransform::translation(
                static_cast<float>(-bounds.getX()), static_cast<float>(-bounds.getY())));
    }
    const juce::Image::BitmapData m(mask, juce::Image::BitmapData::readOnly);
    const auto coverage = [&](int x, int y) -> float {
        // Anything beyond the box counts as outside the outline, so a shape cut off by the canvas
        // border gets a band along that border as well.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.0f;
        return m.getLinePointer(y)[x * m.pixelStride] / 255.0f;
    };

    // A pixel lies in the lit band when a step towards the light leaves the outline; averaging
    // several step lengths makes the band fade instead of ending in a hard line.
    constexpr int steps = 5;
    juce::Image::BitmapData data(
        canvas, bounds.getX(), bounds.getY(), w, h, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float inside = coverage(x, y);
            if (inside <= 0.0f)
                continue;
            float towardsOut = 0.0f;
            float awayOut = 0.0f;
            // With width 5 and light from the left, a pixel that has two covered pixels between it
            // and the left edge stays inside for steps 1 and 2 and leaves for 3 to 5. That makes
            // towardsOut 3 and, with the far edge out of reach, an amount of 0.6 * lit.
            for (int s = 1; s <= steps; ++s) {
                const float d = width * static_cast<float>(s) / steps;
                const int dx = static_cast<int>(std::lround(towards.x * d));
                const int dy = static_cast<int>(std::lround(towards.y * d));
                towardsOut += 1.0f - coverage(x + dx, y + dy);
                awayOut += 1.0f - coverage(x - dx, y - dy);
            }
            // Scaling by the pixel's own coverage keeps antialiased edges smooth. Where a shape is
            // so thin that both directions leave it, the two strengths offset each other.
            const float amount = inside * (towardsOut * lit - awayOut * dark) / steps;
            if (amount == 0.0f)
                continue;
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(x, y));
            const float a = pixel->getAlpha();
            const float t = std::clamp(std::abs(amount), 0.0f, 1.0f);
            // Premultiplied: blend towards white (scaled by the pixel's own alpha) or black.
            const float target = amount > 0.0f ? a : 0.0f;
            // A premultiplied channel may not exceed its alpha, hence the min. With alpha 128, c =
            // 64 and t = 0.5, lighting gives 96 and darkening 32.
            const auto mix = [&](juce::uint8 c) {
                return static_cast<juce::uint8>(std::lround(std::min(a, c + (target - c) * t)));
            };
            // Alpha is written back unchanged, so the relief never alters the silhouette.
            pixel->setARGB(
                pixel->getAlpha(), mix(pixel->getRed()), mix(pixel->getGreen()), mix(pixel->getBlue()));
        }
}

} // namespace qoru::vael::pictures
