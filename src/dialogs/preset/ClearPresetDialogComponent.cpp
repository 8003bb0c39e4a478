// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/preset/ClearPresetDialogComponent.h"

#include "base/StringUtil.h"
#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Clear.h"
#include "toolkit/style/Global.h"

#include <fmt/format.h>

namespace qoru::vael::ui {

namespace {

// Builds a confirmation dialog whose header names the slot and preset, with a centred question and
// two buttons, all set up once in the constructor.
constexpr int width = 412;
constexpr int height = 261;
constexpr int questionHalfHeight = 21;

} // namespace

ClearPresetDialogComponent::ClearPresetDialogComponent(
    interface::AmpIndex slot, const std::string& presetName)
{
    setBounds(0, 0, width, height);
    addHeaderTitle(headerText(slot, presetName), false);
    messageLabel.setFont(spec::dialogs::question_font());
    messageLabel.setJustificationType(juce::Justification::centred);
    messageLabel.setColour(juce::Label::textColourId, spec::global::dialog_title_text_color);
    // A band 42 high around the middle: 261 / 2 gives 130, so it runs from y 109 to 151 across the
    // full width.
    messageLabel.setBounds(0, getHeight() / 2 - questionHalfHeight, getWidth(), 2 * questionHalfHeight);
    messageLabel.setText(
        juce::String::fromUTF8(spec::clear::message_text.c_str()), juce::dontSendNotification);
    messageLabel.setBorderSize({});
    addAndMakeVisible(messageLabel);
    initializeButtons();
}

ClearPresetDialogComponent::~ClearPresetDialogComponent() = default;

std::string ClearPresetDialogComponent::headerText(interface::AmpIndex slot, const std::string& presetName)
{
    // Slots count from 0 but are shown from 1. Two digits is a minimum: index 0 gives "01", while
    // index 99 gives "100".
    return fmt::format("{:02d} {}", slot.index + 1, qoru::string::to_upper_case(presetName));
}

void ClearPresetDialogComponent::initializeButtons()
{
    addCancelButton(spec::global::dialog_cancel_button_title, Cancel);
    addConfirmButton(spec::clear::confirm_text, true);
}

} // namespace qoru::vael::ui
