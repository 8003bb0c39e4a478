// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/preset/NewOverwriteDialogComponent.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Overwrite.h"

namespace qoru::vael::ui {

namespace {

// Puts up a yes/no question in a dialog of fixed size: the base class supplies the header and both
// buttons, and one label carries the question. The constructor does the whole setup and takes the
// default question through setText, the same path a caller uses later to replace it.
constexpr int width = 448;
constexpr int height = 703;
// The label starts this far above the middle and is twice as tall: at height 703 it runs from 330
// to 372.
constexpr int questionHalfHeight = 21;

} // namespace

NewOverwriteDialogComponent::NewOverwriteDialogComponent(const std::string& headerTitle)
{
    // A size change runs resized() at once, so the label gets its bounds here, before it is added
    // as a child.
    setBounds(0, 0, width, height);
    addHeaderTitle(headerTitle, true);
    messageLabel.setFont(spec::dialogs::question_font());
    messageLabel.setJustificationType(juce::Justification::centred);
    messageLabel.setColour(juce::Label::textColourId, spec::global::dialog_title_text_color);
    setText(spec::overwrite::message_text);
    messageLabel.setBorderSize({});
    addAndMakeVisible(messageLabel);
    initializeButtons();
}

NewOverwriteDialogComponent::~NewOverwriteDialogComponent() = default;

void NewOverwriteDialogComponent::setText(const std::string& text)
{
    messageLabel.setText(
        juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), juce::dontSendNotification);
}

void NewOverwriteDialogComponent::initializeButtons()
{
    addCancelButton(spec::overwrite::cancel_text, Cancel);
    addConfirmButton(spec::overwrite::confirm_text, true);
}

void NewOverwriteDialogComponent::resized()
{
    DialogComponent::resized();
    messageLabel.setBounds(0, getHeight() / 2 - questionHalfHeight, getWidth(), 2 * questionHalfHeight);
}

} // namespace qoru::vael::ui
