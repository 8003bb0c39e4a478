// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/AttributedLabel.h"

#include <utility>

namespace qoru::vael::ui {

AttributedLabel::AttributedLabel() = default;

AttributedLabel::~AttributedLabel() = default;

void AttributedLabel::setText(juce::AttributedString text)
{
    text_ = std::move(text);
    repaint();
}

void AttributedLabel::enablementChanged()
{
    setAlpha(isEnabled() ? 1.0f : 0.5f);
}

void AttributedLabel::paint(juce::Graphics& g)
{
    // Lines of even length: a text that wraps leaves no word alone on a line of its own.
    const auto area = getLocalBounds().toFloat();
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths(text_, area.getWidth());
    layout.draw(g, area);
}

void AttributedLabel::resized()
{
    repaint();
}

} // namespace qoru::vael::ui
