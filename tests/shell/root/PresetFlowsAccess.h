// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/root/RootLevelComponent.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

// Reaches the private flows of the root, as the header buttons, the commands and the wiring do.
class PresetFlowsAccess {
public:
    using SlotAndName = std::function<void(interface::AmpIndex, std::string)>;

    explicit PresetFlowsAccess(RootLevelComponent& root)
        : root_(root)
    {
    }

    void saveAs(interface::AmpIndex current, bool auditioning, SlotAndName save)
    {
        root_.showSaveAsDialog(current, auditioning, std::move(save));
    }
    void newPreset() { root_.newPresetClicked(); }
    void rename() { root_.renamePresetClicked(); }
    void duplicate() { root_.showDuplicateToAmpDialog(); }
    void paste() { root_.pasteFromPresetClipboard(); }
    void clear(interface::AmpIndex slot) { root_.clearSlot(slot); }
    // The tests expect afterSave to run only once the amplifier has accepted the save, and
    // afterDiscard on the Alternate answer. Cancel runs neither.
    void saveOrDiscard(std::function<void()> afterSave, std::function<void()> afterDiscard)
    {
        root_.showConfirmSaveDirtyPreset(std::move(afterSave), std::move(afterDiscard));
    }
    void toFactoryPresets() { root_.showNavigateToFactoryPresetsDialog(); }
    // True from the confirmed save until the amplifier has answered it. A refusal ends the wait
    // too, so false alone does not mean saved.
    bool waitingForSave() const { return root_.pendingSave_ != nullptr; }
    void changeEffect(const std::string& nodeId, const std::string& unitId)
    {
        root_.showChangeEffectDialog(nodeId, unitId);
    }
    void browseQaSlot(std::size_t slot) { root_.showBrowseForQaSlotDialog(slot); }
    std::vector<int> draggedRows(int row) const { return root_.draggedRows(row); }
    // The target is a position in the list as it stands before the move: row 7 moved before 11
    // ends in slot 10, because its own removal shifts the rows between.
    void moveBefore(std::vector<int> rows, int target) { root_.moveBefore(std::move(rows), target); }
    std::vector<PopupMenuItem> saveMenu() { return root_.savePopupItems(); }
    std::vector<PopupMenuItem> optionsMenu() { return root_.optionsPopupItems(); }

private:
    // Borrowed, not owned: the root must outlive this object.
    RootLevelComponent& root_;
};

} // namespace qoru::vael::ui
