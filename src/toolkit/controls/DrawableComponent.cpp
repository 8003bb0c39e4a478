// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/DrawableComponent.h"

#include <utility>

namespace qoru::vael::ui {

// Turns a vector drawable into a bitmap of the display's pixel density and shows it as an image
// component. Changes only raise `needsToRasterize_`; the next paint does the work once, however
// many changes came before it, and later paints reuse the image.
juce::Image rasterize(juce::Drawable& drawable, int width, int height, double scale)
{
    const int pixelWidth = static_cast<int>(width * scale);
    const int pixelHeight = static_cast<int>(height * scale);
    if (pixelWidth < 1 || pixelHeight < 1)
        return {};
    juce::Image image(juce::Image::ARGB, pixelWidth, pixelHeight, true);
    const juce::Rectangle<float> area = image.getBounds().toFloat();
    // A composite is fitted through the transform given to draw(); other drawables have their own
    // transform changed, which stays with them afterwards. Both are stretched to the area without
    // keeping their proportions.
    juce::AffineTransform transform;
    if (auto* composite = dynamic_cast<juce::DrawableComposite*>(&drawable))
        transform = juce::RectanglePlacement(juce::RectanglePlacement::fillDestination)
                        .getTransformToFit(composite->getContentArea(), area);
    else
        drawable.setTransformToFit(area, juce::RectanglePlacement::fillDestination);
    juce::Graphics g(image);
    drawable.draw(g, 1.0f, transform);
    return image;
}

DrawableComponent::DrawableComponent() = default;

DrawableComponent::~DrawableComponent() = default;

void DrawableComponent::drawable(std::unique_ptr<juce::Drawable> drawable)
{
    drawable_ = std::move(drawable);
    setNeedsToRasterize();
}

void DrawableComponent::drawable(std::shared_ptr<juce::Drawable> drawable)
{
    drawable_ = std::move(drawable);
    setNeedsToRasterize();
}

void DrawableComponent::setNeedsToRasterize()
{
    needsToRasterize_ = true;
    repaint();
}

void DrawableComponent::enablementChanged()
{
    setAlpha(isEnabled() ? 1.0f : 0.5f);
}

void DrawableComponent::paint(juce::Graphics& g)
{
    if (needsToRasterize_) {
        // setImage may ask for another repaint; with the flag down, that one just draws the
        // finished image.
        needsToRasterize_ = false;
        if (drawable_ != nullptr) {
            const juce::Displays& displays = juce::Desktop::getInstance().getDisplays();
            const juce::Displays::Display* display = displays.getDisplayForRect(getParentMonitorArea());
            setImage(
                rasterize(*drawable_, getWidth(), getHeight(), display != nullptr ? display->scale : 1.0));
        } else {
            setImage({});
        }
    }
    juce::ImageComponent::paint(g);
}

void DrawableComponent::resized()
{
    // No repaint call is needed, as a change of size already repaints the component.
    needsToRasterize_ = true;
}

} // namespace qoru::vael::ui
