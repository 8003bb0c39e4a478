// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qoru::vael::pictures {

// A transparent square picture drawn `oversampling` times larger than it is delivered, so fine
// ridges and thin lines come out smooth; `finish` averages each block of pixels down. Drawing
// code works in canvas pixels (`size()`), which are `scale()` canvas pixels per output pixel.
// One canvas per picture and thread.
class Canvas {
public:
    Canvas(int outputWidth, int outputHeight, int oversampling);

    juce::Graphics& graphics() { return graphics_; }
    juce::Image& image() { return image_; }
    float width() const { return static_cast<float>(image_.getWidth()); }
    float height() const { return static_cast<float>(image_.getHeight()); }
    float scale() const { return static_cast<float>(oversampling_); }

    // The delivered picture: ARGB, outputWidth x outputHeight.
    juce::Image finish();

    // A soft shadow of the union of `shapes`: their coverage blurred by `radius` canvas pixels, in `colour`,
    // drawn `offset` away. Drawn into `g` at once.
    static void drawSoftShadow(juce::Graphics& g, const std::vector<juce::Path>& shapes,
        juce::Rectangle<int> area, float radius, juce::Point<float> offset, juce::Colour colour);

private:
    int outputWidth_;
    int outputHeight_;
    int oversampling_;
    juce::Image image_;
    juce::Graphics graphics_;
};

} // namespace qoru::vael::pictures
