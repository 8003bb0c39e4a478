// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/EmptyStateComponent.h"

namespace qoru::vael::ui {

// Shows a message through one label: setMessage fills and styles it, resized stretches it over the
// whole component, and neither depends on the other having run first.
EmptyStateComponent::EmptyStateComponent()
{
    addAndMakeVisible(label_);
}

EmptyStateComponent::~EmptyStateComponent() = default;

void EmptyStateComponent::setMessage(
    const std::string& text, const juce::Font& font, const juce::Colour& colour)
{
    label_.setFont(font);
    label_.setText(
        juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), juce::dontSendNotification);
    label_.setJustificationType(juce::Justification::centred);
    label_.setColour(juce::Label::textColourId, colour);
    // Replaces the label's default inset, which would otherwise shrink the area the text is
    // centred in.
    label_.setBorderSize({});
}

void EmptyStateComponent::resized()
{
    TalsenComponent::resized();
    label_.setBounds(getLocalBounds());
}

} // namespace qoru::vael::ui
