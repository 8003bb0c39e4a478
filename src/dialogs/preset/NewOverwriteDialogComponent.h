// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/base/DialogComponent.h"

#include <string>

namespace qoru::vael::ui {

// Asks before a preset overwrites one (or, with setText, several) in the amplifier: 448 x 703 with
// a rounded header titled `headerTitle`, the question centred vertically at any height, "No" (100)
// and "Yes" (101). Message thread only.
class NewOverwriteDialogComponent : public DialogComponent {
public:
    explicit NewOverwriteDialogComponent(const std::string& headerTitle);
    ~NewOverwriteDialogComponent() override;

    // Replaces the question.
    void setText(const std::string& text);

    // Adds the dialog's two buttons (the constructor already has).
    void initializeButtons();

    // The base layout, then the question at (0, height / 2 - 21, width, 42).
    void resized() override;

    juce::Label messageLabel;
};

} // namespace qoru::vael::ui
