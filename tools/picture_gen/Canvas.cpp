// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qoru::vael::pictures {

namespace {

// One pass of a running-sum box blur over rows (or columns) of a single-channel plane.
void box_blur(std::vector<float>& plane, int width, int height, int radius, bool rows)
{
    // The rows flag only swaps the axis that is walked, so one routine serves both directions.
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    // A copy of the line before blurring. Results go back into the plane in place, while the
    // running sum still has to subtract values whose pixels are already overwritten.
    std::vector<float> line(static_cast<std::size_t>(length));
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return rows ? plane[static_cast<std::size_t>(l * width + i)]
                        : plane[static_cast<std::size_t>(i * width + l)];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            if (i >= 0 && i < length)
                sum += line[static_cast<std::size_t>(i)];
        for (int i = 0; i < length; ++i) {
            at(i) = sum * norm;
            // Slides the window on to pixel i + 1. With radius 2 and i = 3, value 1 leaves and
            // value 6 enters, so the work per pixel doesn't grow with the radius.
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0)
                sum -= line[static_cast<std::size_t>(leaving)];
            if (entering < length)
                sum += line[static_cast<std::size_t>(entering)];
        }
    }
}

} // namespace

// graphics_ draws into image_, so image_ must stay declared before it in the class.
Canvas::Canvas(int outputWidth, int outputHeight, int oversampling)
    : outputWidth_(outputWidth)
    , outputHeight_(outputHeight)
    , oversampling_(oversampling)
    , image_(juce::Image::ARGB, outputWidth * oversampling, outputHeight * oversampling, true,
          juce::SoftwareImageType())
    , graphics_(image_)
{
    graphics_.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
}

juce::Image Canvas::finish()
{
    juce::Image out(juce::Image::ARGB, outputWidth_, outputHeight_, true, juce::SoftwareImageType());
    const juce::Image::BitmapData source(image_, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target(out, juce::Image::BitmapData::writeOnly);
    const int n = oversampling_;
    const int count = n * n;
    // Pixels are premultiplied, so a plain average of each block is the right coverage blend.
    for (int y = 0; y < outputHeight_; ++y)
        for (int x = 0; x < outputWidth_; ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < n; ++dy) {
                const auto* row = reinterpret_cast<const juce::PixelARGB*>(source.getLinePointer(y * n + dy));
                for (int dx = 0; dx < n; ++dx) {
                    const auto& p = row[x * n + dx];
                    a += p.getAlpha();
                    r += p.getRed();
                    g += p.getGreen();
                    b += p.getBlue();
                }
            }
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(target.getPixelPointer(x, y));
            // Half the divisor is added to round to nearest: at oversampling 2, two opaque pixels
            // of four give (510 + 2) / 4 = 128. At oversampling 1 the pixels are copied unchanged.
            const auto round
                = [count](int sum) { return static_cast<juce::uint8>((sum + count / 2) / count); };
            pixel->setARGB(round(a), round(r), round(g), round(b));
        }
    return out;
}

// The area is in the coordinates of `g` and bounds the mask, so whatever falls outside it is cut
// off. It must leave room for the offset and the spread of the blur.
void Canvas::drawSoftShadow(juce::Graphics& g, const std::vector<juce::Path>& shapes,
    juce::Rectangle<int> area, float radius, juce::Point<float> offset, juce::Colour colour)
{
    const int width = area.getWidth();
    const int height = area.getHeight();
    juce::Image mask(juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics mg(mask);
        mg.setColour(juce::Colours::white);
        // Filled one by one: outlines of opposite winding would cancel out in one path.
        for (const auto& shape : shapes)
            mg.fillPath(shape,
                juce::AffineTransform::translation(
                    offset.x - static_cast<float>(area.getX()), offset.y - static_cast<float>(area.getY())));
    }
    std::vector<float> plane(static_cast<std::size_t>(width * height));
    {
        const juce::Image::BitmapData data(mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                plane[static_cast<std::size_t>(y * width + x)] = data.getLinePointer(y)[x * data.pixelStride];
    }
    // Three box passes each way approximate a Gaussian of about `radius`.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    // A radius of 10 gives a box of 6, which is a 13-pixel window. Even a radius of 0 still blurs
    // with a box of 1.
    for (int pass = 0; pass < 3; ++pass) {
        box_blur(plane, width, height, box, true);
        box_blur(plane, width, height, box, false);
    }
    juce::Image shadow(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Image::BitmapData data(shadow, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The running float sums can drift slightly below 0 or above 255, which would wrap
                // in the cast to 8 bits.
                const float coverage
                    = std::clamp(plane[static_cast<std::size_t>(y * width + x)] / 255.0f, 0.0f, 1.0f);
                auto* pixel = reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(x, y));
                pixel->setARGB(static_cast<juce::uint8>(std::lround(coverage * colour.getAlpha())),
                    colour.getRed(), colour.getGreen(), colour.getBlue());
                // ARGB images hold premultiplied pixels, but the colour was stored unscaled above.
                // Without this step the faint rim of the shadow would blend far too strongly.
                pixel->premultiply();
            }
    }
    g.drawImageAt(shadow, area.getX(), area.getY());
}

} // namespace qoru::vael::pictures
