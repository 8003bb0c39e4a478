// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/PresetName.h"
#include "dialogs/preset/SlotListDialogComponent.h"
#include "toolkit/controls/PresetNameField.h"
#include "toolkit/signal/ScopedConnection.h"

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// Save as, duplicate to and new preset: a name and a target slot. 448 x 703: the name field at the
// top, "Select an amp slot" and the list of the amplifier's slots (`rows`, one per slot in slot
// order) below it with `slot` chosen and scrolled into view, "Cancel" (100) and "Next" (101).
// "Next" is enabled while the name has text and a slot is chosen. After 101 the flows read
// selectedSlot(), presetName() and selectedIsEmpty(). Message thread only.
class SaveAsDialogComponent : public SlotListDialogComponent {
public:
    SaveAsDialogComponent(std::shared_ptr<interface::PresetName> name, Resources& resources,
        interface::AmpIndex slot, const std::vector<std::shared_ptr<PresetListItemObject>>& rows,
        const std::string& headerTitle);
    ~SaveAsDialogComponent() override;

    // The entered name in the amplifier's form.
    std::string presetName() const;

    // Adds the dialog's two buttons (the constructor already has).
    void initializeButtons();

    PresetNameField nameField;

protected:
    bool confirmEnabled() const override;

private:
    ScopedConnection saveableFollowed_;
};

} // namespace qoru::vael::ui
