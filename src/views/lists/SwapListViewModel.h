// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/SwapListItemObject.h"
#include "toolkit/list/ListViewModel.h"
#include "views/lists/SwapListItem.h"

#include <memory>

namespace qoru::vael::ui {

class Resources;

// The list model of the amplifier and effect chooser: one row per offered unit
// (SwapListItemObject, filled by the change-effect dialog with setItems), shown by SwapListItem rows.
// The registry must outlive the model; the model must outlive the list view that shows it.
// Message thread only.
class SwapListViewModel : public ListViewModel<SwapListItemObject, SwapListItem> {
public:
    explicit SwapListViewModel(const Resources& resources);
    ~SwapListViewModel() override;

    // Gives the row the object, a fresh check icon, its selection, its index and whether it is the
    // last row. `editing` is not used.
    void updateRowContent(int row, bool selected, SwapListItem& item,
        std::shared_ptr<SwapListItemObject> object, bool editing) override;

private:
    const Resources& resources_;
};

} // namespace qoru::vael::ui
