// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "dialogs/base/DialogComponent.h"

#include <string>

namespace qoru::vael::ui {

// Asks before a slot is cleared: 412 x 261, the header "<slot + 1, two digits> <NAME IN CAPITALS>"
// (slot 6, "Clean Lead": "07 CLEAN LEAD"), the question, "Cancel" (100) and "Yes" (101).
// Message thread only.
class ClearPresetDialogComponent : public DialogComponent {
public:
    ClearPresetDialogComponent(interface::AmpIndex slot, const std::string& presetName);
    ~ClearPresetDialogComponent() override;

    // The header text for a slot and a preset name.
    static std::string headerText(interface::AmpIndex slot, const std::string& presetName);

    // Adds the dialog's two buttons (the constructor already has).
    void initializeButtons();

    juce::Label messageLabel;
};

} // namespace qoru::vael::ui
