// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/preset/BackupDialogComponent.h"

#include "dialogs/style/Dialogs.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Settings.h"

namespace qoru::vael::ui {

namespace {

// Lays out a dialog that asks for a backup name and keeps its confirm button in step with the
// text. Typing reaches updateConfirm() through the editor's listener, while a name set from code
// calls it directly. The caller reads the name back from the editor, which holds the only copy.
constexpr int width = 412;
constexpr int height = 298;
constexpr int inset = 20;
constexpr int messageY = 96;
constexpr int lineHeight = 14;
constexpr int editorY = 122;
constexpr int editorHeight = 44;
constexpr int noteY = 170;
constexpr int editorLeftIndent = 11;
constexpr int editorTopIndent = 12;

void set_up_label(juce::Label& label, const char* text, const juce::Font& font, juce::Colour colour)
{
    label.setText(juce::String::fromUTF8(text), juce::dontSendNotification);
    label.setFont(font);
    label.setColour(juce::Label::textColourId, colour);
    // Removes the label's default border, so the text starts exactly at the inset, in line with
    // the editor's left edge.
    label.setBorderSize({});
}

} // namespace

BackupDialogComponent::BackupDialogComponent()
{
    setBounds(0, 0, width, height);
    addHeaderTitle(spec::settings::create_backup_dialog_title, false);

    set_up_label(messageLabel, spec::settings::create_backup_dialog_message,
        spec::settings::create_backup_dialog_message_font(), spec::dialogs::backup_message_color);
    messageLabel.setBounds(inset, messageY, getWidth() - 2 * inset, lineHeight);
    addAndMakeVisible(messageLabel);

    nameEditor.setBounds(inset, editorY, getWidth() - 2 * inset, editorHeight);
    // Limits the length only; with no character set given, any character is accepted.
    nameEditor.setInputRestrictions(spec::dialogs::backup_name_max_length);
    nameEditor.setFont(spec::settings::create_backup_dialog_editor_font());
    // A proposed name is selected on focus, so typing replaces it at once.
    nameEditor.setSelectAllWhenFocused(true);
    nameEditor.setJustification(juce::Justification::left);
    nameEditor.setIndents(editorLeftIndent, editorTopIndent);
    // Escape and Return reach the dialog: cancel and confirm also while typing.
    nameEditor.setEscapeAndReturnKeysConsumed(false);
    nameEditor.addListener(this);
    addAndMakeVisible(nameEditor);

    set_up_label(noteLabel, spec::settings::create_backup_dialog_subtitle,
        spec::settings::create_backup_dialog_subtitle_font(), spec::dialogs::backup_note_color);
    noteLabel.setBounds(inset, noteY, getWidth() - 2 * inset, lineHeight);
    addAndMakeVisible(noteLabel);

    addCancelButton(spec::global::dialog_cancel_button_title, Cancel);
    addConfirmButton(spec::dialogs::save_text, true);
    // The editor starts empty, so the confirm button starts disabled until a name is set or typed.
    updateConfirm();
}

BackupDialogComponent::~BackupDialogComponent()
{
    // The editor is a member and outlives this body, so it must drop its pointer to the dialog
    // first.
    nameEditor.removeListener(this);
}

void BackupDialogComponent::backupName(const std::string& name)
{
    // The rule is applied here at once rather than on the framework's later change notification,
    // whose echo of a text set with it can put that text back over an edit made before it arrives.
    nameEditor.setText(juce::String::fromUTF8(name.data(), static_cast<int>(name.size())), false);
    // The text was set without a change message, so the listener will not do this.
    updateConfirm();
}

std::string BackupDialogComponent::backupName() const
{
    return nameEditor.getText().toStdString();
}

void BackupDialogComponent::textEditorTextChanged(juce::TextEditor&)
{
    updateConfirm();
}

void BackupDialogComponent::updateConfirm()
{
    // Counts characters without trimming, so a name of one space enables the button.
    confirmButton.setEnabled(!nameEditor.isEmpty());
}

} // namespace qoru::vael::ui
