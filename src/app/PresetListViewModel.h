// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PresetListItem.h"
#include "device_types/AmpIndex.h"
#include "toolkit/list/ListViewModel.h"
#include "toolkit/list/PresetListItemObject.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace qoru::vael::ui {

// The base of the two preset lists (AmpPresetListViewModel, FactoryPresetListViewModel): a list
// model whose rows are PresetListItem components, with the selection steps of the header bar's
// preset-step buttons, the slots the save-as, duplicate and new-preset dialogs offer, and the
// signals through which a row asks the shell to clear a slot, start a reorder drag or move dropped
// rows.
//
// Rows come from the factory handed in by whoever builds the views (constructor or setRowFactory);
// without one the list makes no rows. A selection made by the user is announced with byUser true,
// one that mirrors the amplifier with byUser false; the shell loads or stages only the former.
// Message thread only.
class PresetListViewModel : public ListViewModel<PresetListItemObject, PresetListItem> {
public:
    explicit PresetListViewModel(RowFactory rows = {});
    ~PresetListViewModel() override;

    // The row component's clear button was pressed: the row's slot.
    Signal<void(const interface::AmpIndex& slot)> clearRequested;
    // Rows of the list were dropped on a row, to be inserted before insertIndex.
    Signal<void(std::vector<int> rows, int insertIndex)> rowsDropped;
    // A reorder drag starts on a row's drag handle.
    Signal<void(int row, const juce::MouseEvent& event)> dragStarted;
    // The shell holds it true while a selection made with the arrow keys waits for its delayed
    // load or staging. False at start.
    Property<bool> selectionPending;

    // Rows made from now on come from `rows`; rows already made stay.
    void setRowFactory(RowFactory rows);

    // Select the next (up) or previous (down) row as a user selection, wrapping around; row 0 when
    // no row, or one beyond the rows, is selected. Nothing on an empty list.
    void upOnePreset();
    void downOnePreset();

    // The selected row, -1 for none.
    int currentSlot() const;
    // The first row that holds an empty preset; else the selected row (-1 for none).
    interface::AmpIndex firstEmptySlotOrCurrent() const;

    // Shows the row object in the row: the object (re-read only when it is another one), number
    // and name, edited colours, selection, editing controls and row index.
    void updateRowContent(int row, bool selected, PresetListItem& item,
        std::shared_ptr<PresetListItemObject> object, bool editing) override;
    // True: a row's clear button and drag handle take clicks.
    bool hasClickableChildren() override;

private:
    // The row that step() selects; -1 for none.
    int steppedRow(int step) const;

    RowFactory rowFactory_;
};

} // namespace qoru::vael::ui
