// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Resources.h"
#include "device_types/AmpIndex.h"
#include "dialogs/base/DialogComponent.h"
#include "toolkit/list/ListView.h"
#include "toolkit/list/PresetListItemObject.h"
#include "toolkit/list/SlotListViewModel.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// The part the save-as and quick-access dialogs share: a label over a list of the amplifier's
// slots, one row per slot in slot order (row r is slot r), and the slot chosen in it. The confirm
// button is enabled only while a slot is chosen (and whatever else confirmEnabled() asks for), so
// a dialog opened with no slot to preselect cannot report slot -1. Message thread only.
class SlotListDialogComponent : public DialogComponent {
public:
    ~SlotListDialogComponent() override;

    // Gives the model a copy of `rows` with nothing selected and shows it in the list.
    void setupPresets(const std::vector<std::shared_ptr<PresetListItemObject>>& rows);
    // The chosen slot, -1 when none is.
    interface::AmpIndex selectedSlot() const;
    // Whether the chosen slot holds no preset; false when no slot is chosen.
    bool selectedIsEmpty() const;

    juce::Label listLabel;
    ListView slotList;
    SlotListViewModel slotModel;

protected:
    SlotListDialogComponent(Resources& resources, const std::string& label);

    // Selects `slot` (without announcing it as the user's), sets the rows 44 high with a 1-point
    // outline, places the label and the list, adds them, and lets the confirm button follow the
    // choice.
    void placeList(
        interface::AmpIndex slot, juce::Rectangle<int> labelBounds, juce::Rectangle<int> listBounds);
    // Scrolls the chosen slot's row into view.
    void revealSelection();
    // Enables the confirm button exactly when confirmEnabled() says so.
    void updateConfirm();
    // A slot is chosen; derived dialogs add their own conditions.
    virtual bool confirmEnabled() const;

private:
    ScopedConnection selectionFollowed_;
};

} // namespace qoru::vael::ui
