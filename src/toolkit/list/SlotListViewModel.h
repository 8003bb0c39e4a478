// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Resources.h"
#include "toolkit/list/ListViewModel.h"
#include "toolkit/list/PresetListItemObject.h"
#include "toolkit/list/SlotListItem.h"

#include <memory>

namespace qoru::vael::ui {

// The list model of the amplifier's preset slots (the save-as and preset-slot dialogs): one
// PresetListItemObject per slot, in slot order, so row r is slot r. Each refresh shows the row's
// slot number and preset name, its selection and a freshly decoded check icon. Rows cannot be
// deleted or reordered and have no clickable children. The asset registry must outlive the model.
// Message thread only.
//
//     SlotListViewModel slots { resources };
//     slots.setItems(presetsBySlot);
//     slots.selectSingleRow(currentSlot, false);
//     ListView list;
//     list.setRowHeight(44);
//     list.setViewModel(&slots);
//     ... slots.singleSelectedRow() is the chosen slot
class SlotListViewModel : public ListViewModel<PresetListItemObject, SlotListItem> {
public:
    explicit SlotListViewModel(Resources& resources);

    void updateRowContent(int row, bool selected, SlotListItem& item,
        std::shared_ptr<PresetListItemObject> object, bool editing) override;

private:
    Resources& resources_;
};

} // namespace qoru::vael::ui
