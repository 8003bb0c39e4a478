// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/preset/SlotListDialogComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// The amplifier preset for a footswitch quick-access slot: 448 x 703, "Select a preset" over the
// list of the amplifier's slots (`rows`, one per slot in slot order) with `slot` chosen and
// scrolled into view, "Cancel" (100) and "Save" (101, enabled while a slot is chosen). After 101
// the flow reads selectedSlot(). Message thread only.
class AmpPresetSelectDialog : public SlotListDialogComponent {
public:
    AmpPresetSelectDialog(Resources& resources, interface::AmpIndex slot,
        const std::vector<std::shared_ptr<PresetListItemObject>>& rows, const std::string& headerTitle);
    ~AmpPresetSelectDialog() override;

    // Adds the dialog's two buttons (the constructor already has).
    void initializeButtons();
};

} // namespace qoru::vael::ui
