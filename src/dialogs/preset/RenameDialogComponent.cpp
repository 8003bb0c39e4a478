// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/preset/RenameDialogComponent.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Global.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Lets the user edit a name and confirm it only while the field calls it saveable. The constructor
// copies that state to the confirm button once and then follows its changes, while presetName()
// asks the field afresh on each call.
constexpr int width = 412;
constexpr int height = 298;
constexpr int fieldX = 18;
constexpr int fieldY = 96;
constexpr int fieldHeight = 106;

} // namespace

RenameDialogComponent::RenameDialogComponent(std::shared_ptr<interface::PresetName> name)
    : nameField(std::move(name))
{
    setBounds(0, 0, width, height);
    addHeaderTitle(spec::dialogs::rename_title, false);
    // The left margin is repeated on the right: 412 - 2 * 18 leaves a field 376 wide.
    nameField.setBounds(fieldX, fieldY, getWidth() - 2 * fieldX, fieldHeight);
    addAndMakeVisible(nameField);
    initializeButtons();
    // From the start, so a name that opens empty cannot be saved either.
    confirmButton.setEnabled(nameField.saveable.value());
    // Being declared after nameField, the connection is destroyed before the field whose property
    // it follows.
    saveableFollowed_
        = nameField.saveable.connect([this](const bool& saveable) { confirmButton.setEnabled(saveable); });
}

RenameDialogComponent::~RenameDialogComponent() = default;

std::string RenameDialogComponent::presetName() const
{
    return nameField.textForAmp();
}

void RenameDialogComponent::initializeButtons()
{
    addCancelButton(spec::global::dialog_cancel_button_title, Cancel);
    addConfirmButton(spec::dialogs::save_text, true);
}

} // namespace qoru::vael::ui
