// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/HeaderPresetTitle.h"

#include "toolkit/style/Global.h"
#include "toolkit/style/Header.h"

namespace qoru::vael::ui {

// Lays out a fixed-size number badge and, beside it, a name label that takes the remaining width
// and follows `presetName` through a binding.
HeaderPresetTitle::HeaderPresetTitle(const Resources& resources)
    : number_(resources)
{
    addAndMakeVisible(number_);
    addAndMakeVisible(name_);
    name_.setJustificationType(juce::Justification::centredLeft);
    name_.setFont(spec::header::title_font());
    name_.setColour(juce::Label::textColourId, spec::global::dialog_header_text_color);
    name_.setBorderSize({});
    // `bindings_` is declared after both, so it is destroyed while they still exist.
    bindings_.bind(presetName, name_);
}

HeaderPresetTitle::~HeaderPresetTitle() = default;

void HeaderPresetTitle::resized()
{
    constexpr int gap = 8;
    const int badge = PresetNumber::preferredWidth();
    number_.setBounds(0, 0, badge, PresetNumber::preferredHeight());
    // Never negative in width, even when the header is narrower than badge and gap.
    name_.setBounds(badge + gap, 0, juce::jmax(0, getWidth() - badge - gap), PresetNumber::preferredHeight());
}

} // namespace qoru::vael::ui
