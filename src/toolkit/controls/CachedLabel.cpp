// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/CachedLabel.h"

namespace qoru::vael::ui {

// Keeps the label's picture in `cache_` and the inputs it was drawn with in `made_`. The change
// handlers empty `cache_` and then run the label's own handling; paint compares the current inputs
// with `made_`, calls render() when needed and draws the result over the bounds.
CachedLabel::CachedLabel() = default;

CachedLabel::~CachedLabel() = default;

void CachedLabel::enablementChanged()
{
    cache_.reset();
    juce::Label::enablementChanged();
}

void CachedLabel::resized()
{
    cache_.reset();
    juce::Label::resized();
}

void CachedLabel::colourChanged()
{
    cache_.reset();
    juce::Label::colourChanged();
}

void CachedLabel::parentHierarchyChanged()
{
    cache_.reset();
    juce::Label::parentHierarchyChanged();
}

void CachedLabel::textWasChanged()
{
    cache_.reset();
    juce::Label::textWasChanged();
}

void CachedLabel::paint(juce::Graphics& g)
{
    const juce::Displays::Display* display
        = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getParentMonitorArea());
    const Made now { display != nullptr ? static_cast<float>(display->scale) : 1.0f, getFont(),
        getJustificationType(), getBorderSize() };
    // An invalid image counts as cached too, so a label without area is not rendered again at each
    // paint.
    if (!cache_.has_value() || made_ != now) {
        cache_ = render(now.scale);
        made_ = now;
    }
    if (cache_->isValid())
        g.drawImage(*cache_, getLocalBounds().toFloat());
}

juce::Image CachedLabel::render(float scale) const
{
    const int pixelWidth = static_cast<int>(static_cast<float>(getWidth()) * scale);
    const int pixelHeight = static_cast<int>(static_cast<float>(getHeight()) * scale);
    if (pixelWidth < 1 || pixelHeight < 1)
        return {};
    juce::Image image(juce::Image::ARGB, pixelWidth, pixelHeight, true);
    juce::Graphics g(image);
    g.fillAll(findColour(juce::Label::backgroundColourId));
    if (!isBeingEdited()) {
        // The image is measured in pixels, so font and area are both scaled: 14 points at scale 2
        // are set as 28.
        const juce::Font font = getFont().withPointHeight(getFont().getHeightInPoints() * scale);
        g.setFont(font);
        g.setColour(findColour(juce::Label::textColourId).withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f));
        const juce::Rectangle<int> area
            = (getBorderSize().subtractedFrom(getLocalBounds()).toFloat() * scale).toNearestInt();
        // As many whole lines as fit, but at least one: 40 pixels with a font 16 high give 2.
        const int lines
            = juce::jmax(1, static_cast<int>(static_cast<float>(area.getHeight()) / font.getHeight()));
        g.drawFittedText(getText(), area, getJustificationType(), lines, getMinimumHorizontalScale());
    }
    return image;
}

} // namespace qoru::vael::ui
