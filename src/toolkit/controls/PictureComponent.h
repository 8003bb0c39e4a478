// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// An image component for the registry's shared pictures that draws a picture shown smaller than its
// pixels (a density 2 picture on a density 1 display, an amplifier scaled into its slot) from a
// rendition at the size shown (LazyImage::rendition), kept by the picture cache, instead of resampling
// the whole picture on every paint. The rendition is placed on whole pixels; any other picture, or one
// shown at or above its size, is drawn as juce::ImageComponent draws it. Message thread only.
class PictureComponent : public juce::ImageComponent {
public:
    using juce::ImageComponent::ImageComponent;

    void paint(juce::Graphics& g) override;

    // Starts making what the next paint at the present bounds draws off the message thread (see
    // LazyImage::prefetch): the rendition at the size shown, or the picture.
    void prefetch() const;

    // What the last paint drew: the rendition, or the image itself; null before the first paint.
    const juce::Image& drawnPicture() const { return drawn_; }

private:
    struct Placed {
        juce::Image picture; // the rendition, or the image
        juce::AffineTransform transform;
    };
    // What to draw at `scale` physical pixels per point, and where.
    Placed place(float scale) const;

    juce::Image drawn_;
};

} // namespace qoru::vael::ui
