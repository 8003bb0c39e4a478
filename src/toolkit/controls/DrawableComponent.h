// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qoru::vael::ui {

// Draws `drawable` into a cleared ARGB image of (width x scale) by (height x scale) pixels, each
// truncated, the drawable filling the whole image (a composite by its content area). A null image
// when either pixel size is below 1.
juce::Image rasterize(juce::Drawable& drawable, int width, int height, double scale);

// Shows a vector drawable (an icon of the embedded set) as an image rasterised for the pixel
// density of the display the component is on: after a new drawable, a resize or
// setNeedsToRasterize() the next paint draws it afresh. Half transparent while disabled.
// Message thread only.
class DrawableComponent : public juce::ImageComponent {
public:
    DrawableComponent();
    ~DrawableComponent() override;

    // Takes the drawable over (null clears it and, at the next paint, the picture), marks it for
    // rasterising, repaints.
    void drawable(std::unique_ptr<juce::Drawable> drawable);
    // Shares the drawable with whoever handed it over; as above.
    void drawable(std::shared_ptr<juce::Drawable> drawable);
    // The drawable, or null.
    juce::Drawable* drawable() const { return drawable_.get(); }
    // Marks for rasterising and repaints; call it after changing the drawable's colours.
    void setNeedsToRasterize();

    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::shared_ptr<juce::Drawable> drawable_;
    bool needsToRasterize_ = true;
};

} // namespace qoru::vael::ui
