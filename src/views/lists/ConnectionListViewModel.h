// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ConnectionListItemObject.h"
#include "device_types/DeviceInfo.h"
#include "toolkit/list/ListViewModel.h"
#include "toolkit/property/Property.h"
#include "views/lists/ConnectionListItem.h"

#include <memory>

namespace qoru::vael::ui {

class Resources;

// The list model of the amplifier chooser: one row per attached amplifier (ConnectionListItemObject,
// filled by the connection dialog with setItems), shown by ConnectionListItem rows, and the amplifier
// the user picked. The registry must outlive the model; the model must outlive the list view that
// shows it. Message thread only.
class ConnectionListViewModel : public ListViewModel<ConnectionListItemObject, ConnectionListItem> {
public:
    explicit ConnectionListViewModel(const Resources& resources);
    ~ConnectionListViewModel() override;

    // False until a row is first shown selected; never false again (the Connect button follows it).
    Property<bool> hasSelection;

    // A copy of the amplifier of the single selected row; null when no row is selected or the
    // selection names no row of the list.
    std::shared_ptr<interface::DeviceInfo> selectedDevice() const;

    // Raises hasSelection for a selected row, gives the row a fresh check icon, the object, its
    // selection and its index. `editing` is not used.
    void updateRowContent(int row, bool selected, ConnectionListItem& item,
        std::shared_ptr<ConnectionListItemObject> object, bool editing) override;

private:
    const Resources& resources_;
};

} // namespace qoru::vael::ui
