// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/PresetName.h"
#include "dialogs/base/DialogComponent.h"
#include "toolkit/controls/PresetNameField.h"
#include "toolkit/signal/ScopedConnection.h"

#include <memory>
#include <string>

namespace qoru::vael::ui {

// Renames the edited preset: 412 x 298, header "RENAME", the name field (edited by the name's own
// rules), "Cancel" (100) and "Save" (101). "Save" is enabled exactly while the name has text. After
// 101 the flow reads presetName(). Message thread only.
class RenameDialogComponent : public DialogComponent {
public:
    explicit RenameDialogComponent(std::shared_ptr<interface::PresetName> name);
    ~RenameDialogComponent() override;

    // The entered name in the amplifier's form.
    std::string presetName() const;

    // Adds the dialog's two buttons (the constructor already has).
    void initializeButtons();

    PresetNameField nameField;

private:
    ScopedConnection saveableFollowed_;
};

} // namespace qoru::vael::ui
