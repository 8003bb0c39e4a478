// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/lists/SwapListViewModel.h"

#include "assets/Resources.h"
#include "toolkit/style/Swap.h"

#include <utility>

namespace qoru::vael::ui {

// Fills the reused rows of the chooser: each update pushes the row's object, icon, selection and
// position into its SwapListItem, whose own connections react to them.
SwapListViewModel::SwapListViewModel(const Resources& resources)
    : resources_(resources)
{
}

SwapListViewModel::~SwapListViewModel() = default;

void SwapListViewModel::updateRowContent(
    int row, bool selected, SwapListItem& item, std::shared_ptr<SwapListItemObject> object, bool)
{
    item.item.set(std::move(object));
    item.setSelectedIcon(resources_.getDrawableForKey(spec::swap::selected_icon_name));
    item.selected.set(selected);
    item.row.set(row);
    // With 8 items, row 7 is the last.
    item.lastRow.set(static_cast<int>(items().size()) == row + 1);
}

} // namespace qoru::vael::ui
