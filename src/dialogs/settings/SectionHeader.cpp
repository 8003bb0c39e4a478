// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/settings/SectionHeader.h"

#include "toolkit/layout/Baseline.h"
#include "toolkit/style/Settings.h"

namespace qoru::vael::ui {

namespace {

// Shows a single line of group title, placed by its text baseline from the bottom edge so that it
// keeps its distance to the group below at whatever height the header gets.
constexpr int textX = 16;
constexpr int baselineAboveBottom = 10;

} // namespace

SectionHeader::SectionHeader(const std::string& title)
{
    label.setText(
        juce::String::fromUTF8(title.data(), static_cast<int>(title.size())), juce::dontSendNotification);
    label.setFont(spec::settings::header_font());
    label.setColour(juce::Label::textColourId, spec::settings::header_font_color);
    label.setBorderSize({});
    addAndMakeVisible(label);
}

SectionHeader::~SectionHeader() = default;

void SectionHeader::resized()
{
    TalsenComponent::resized();
    // At height 40 the baseline lies at 30, and the label takes the width left after the inset.
    layout_baseline(label, getHeight() - baselineAboveBottom, textX, getWidth() - textX);
}

} // namespace qoru::vael::ui
