// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/ScaleableLabel.h"

#include <utility>

namespace qoru::vael::ui {

// Both ways into the layout, setIntrinsicSize and a size change made by the framework, end in
// resized(), which reads the stored font and the height of the stored bounds but not their width.
ScaleableLabel::ScaleableLabel()
{
    setJustificationType(juce::Justification::centred);
    setBorderSize({});
    setColour(juce::Label::textColourId, juce::Colours::white);
}

ScaleableLabel::~ScaleableLabel() = default;

void ScaleableLabel::setIntrinsicSize(juce::Font font, juce::Rectangle<int> bounds)
{
    intrinsicFont_ = std::move(font);
    intrinsicBounds_ = bounds;
    resized();
}

void ScaleableLabel::resized()
{
    // Without an intrinsic height there is nothing to scale by.
    if (intrinsicBounds_.getHeight() > 0) {
        const float scale
            = static_cast<float>(getHeight()) / static_cast<float>(intrinsicBounds_.getHeight());
        // A font 12 high, stored with bounds 20 high, becomes 18 high in a label 30 high.
        setFont(intrinsicFont_.withHeight(intrinsicFont_.getHeight() * scale));
    } else {
        setFont(intrinsicFont_);
    }
    juce::Label::resized();
}

} // namespace qoru::vael::ui
