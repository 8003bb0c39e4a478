// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/lists/ConnectionListViewModel.h"

#include "assets/Resources.h"
#include "toolkit/style/Connection.h"

#include <utility>

namespace qoru::vael::ui {

// Feeds the amplifier rows from the list's items and turns the list's selection into a device for
// the caller. The resources are held by reference and read on each row update.
ConnectionListViewModel::ConnectionListViewModel(const Resources& resources)
    : resources_(resources)
{
}

ConnectionListViewModel::~ConnectionListViewModel() = default;

std::shared_ptr<interface::DeviceInfo> ConnectionListViewModel::selectedDevice() const
{
    const int row = singleSelectedRow();
    // The selection is checked against the current items, since an index outside them must not
    // reach the subscript below.
    if (row < 0 || row >= static_cast<int>(items().size()))
        return nullptr;
    const auto& object = items()[static_cast<std::size_t>(row)];
    if (object == nullptr)
        return nullptr;
    // A separate copy, so the caller's changes do not reach the row object.
    return std::make_shared<interface::DeviceInfo>(object->device.value());
}

void ConnectionListViewModel::updateRowContent(
    int row, bool selected, ConnectionListItem& item, std::shared_ptr<ConnectionListItemObject> object, bool)
{
    // Only ever raised here; updating an unselected row leaves it alone.
    if (selected)
        hasSelection.set(true);
    // Fetched anew for each update because the row takes ownership of the drawable.
    item.setSelectedIcon(resources_.getDrawableForKey(spec::connection::selected_icon_name));
    item.item.set(std::move(object));
    item.selected.set(selected);
    item.row.set(row);
}

} // namespace qoru::vael::ui
