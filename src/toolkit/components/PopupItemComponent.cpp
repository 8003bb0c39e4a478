// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/PopupItemComponent.h"

#include "toolkit/font/FittedText.h"
#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Info.h"

#include <algorithm>

namespace qoru::vael::ui {

namespace {

constexpr int textIndent = 36;
constexpr int textRightMargin = 12;
// The bordered label's own font size.
constexpr float rowFontSize = 14.0f;

} // namespace

PopupItemComponent::PopupItemComponent(std::string text, bool first)
{
    label_.label().setText(
        juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), juce::sendNotification);
    label_.label().setJustificationType(juce::Justification::left);
    label_.border.set(first ? juce::BorderSize<int>(0) : juce::BorderSize<int>(1, 0, 0, 0));
    addAndMakeVisible(label_);
}

PopupItemComponent::~PopupItemComponent() = default;

void PopupItemComponent::setInfo(std::string message)
{
    getProperties().set(spec::info::title_property, label_.label().getText());
    getProperties().set(spec::info::message_property,
        juce::String::fromUTF8(message.data(), static_cast<int>(message.size())));
}

void PopupItemComponent::getIdealSize(int& width, int& height)
{
    width = 260;
    height = 44;
}

void PopupItemComponent::paint(juce::Graphics&)
{
    const bool highlighted = isItemHighlighted();
    label_.textColour.set(
        highlighted ? spec::global::selected_font_color : spec::global::unselected_font_color);
    label_.background.set(
        highlighted ? spec::global::selected_row_background : spec::global::unselected_row_background);
}

void PopupItemComponent::resized()
{
    label_.setBounds(getLocalBounds());
    // The text starts 36 in and keeps a margin from the row's right edge: a label as wide as the
    // row would run 36 past it. A text longer than that is set smaller, evenly.
    auto& text = label_.label();
    text.setBounds(textIndent, getY(), std::max(0, getWidth() - textIndent - textRightMargin), getHeight());
    fit_label(text, Font::defaultFont(rowFontSize));
}

} // namespace qoru::vael::ui
