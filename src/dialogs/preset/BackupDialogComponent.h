// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/base/DialogComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

// Names a new cloud backup: 412 x 298, header "CREATE A BACKUP", "Enter Backup Name", the name
// editor (at most 100 characters of any kind), the note that backups cannot be renamed, "Cancel"
// (100) and "Save" (101). "Save" is enabled exactly while the name is not empty, an empty default
// name included. After 101 the flow reads backupName(). Message thread only.
class BackupDialogComponent : public DialogComponent, private juce::TextEditor::Listener {
public:
    BackupDialogComponent();
    ~BackupDialogComponent() override;

    // Sets the name (the default the flow proposes) and applies the rule for "Save" at once.
    void backupName(const std::string& name);
    std::string backupName() const;

    juce::Label messageLabel;
    juce::TextEditor nameEditor;
    juce::Label noteLabel;

private:
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void updateConfirm();
};

} // namespace qoru::vael::ui
