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
    text_.draw(g, getLocalBounds().toFloat());
}

void AttributedLabel::resized()
{
    repaint();
}

} // namespace qoru::vael::ui
