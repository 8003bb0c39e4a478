// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/PictureComponent.h"

#include "assets/LazyImage.h"

#include <cmath>

namespace qoru::vael::ui {

// Chooses between the image and a smaller rendition of it, and works out the transform that puts
// the choice in the component's bounds. paint and prefetch both go through place, so equal bounds
// and scale lead them to the same picture. paint leaves its choice in drawn_, and clears it when
// there is no valid image.
PictureComponent::Placed PictureComponent::place(float scale) const
{
    const juce::Image& image = getImage();
    const auto placed
        = getImagePlacement().getTransformToFit(image.getBounds().toFloat(), getLocalBounds().toFloat());
    const auto area = image.getBounds().toFloat().transformedBy(placed);
    const int width = juce::roundToInt(area.getWidth() * scale);
    const int height = juce::roundToInt(area.getHeight() * scale);
    // A 200 x 100 image filling 100 x 50 bounds gets a 100 x 50 rendition at scale 1; at scale 2
    // it needs 200 x 100, so the image itself is returned.
    if (scale <= 0.0f || width <= 0 || height <= 0 || width >= image.getWidth()
        || height >= image.getHeight())
        return { image, placed };
    // One rendition pixel on one display pixel: the renderer copies rather than resamples.
    return { LazyImage::rendition(image, width, height),
        juce::AffineTransform::scale(1.0f / scale)
            .translated(std::round(area.getX() * scale) / scale, std::round(area.getY() * scale) / scale) };
}

void PictureComponent::paint(juce::Graphics& g)
{
    if (!getImage().isValid()) {
        drawn_ = {};
        return;
    }
    auto [picture, transform] = place(g.getInternalContext().getPhysicalPixelScaleFactor());
    drawn_ = std::move(picture);
    g.setOpacity(1.0f);
    g.drawImageTransformed(drawn_, transform);
}

void PictureComponent::prefetch() const
{
    if (getImage().isValid())
        LazyImage::prefetch(place(juce::Component::getApproximateScaleFactorForComponent(this)).picture);
}

} // namespace qoru::vael::ui
