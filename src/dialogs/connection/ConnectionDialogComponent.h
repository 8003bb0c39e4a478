// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DeviceState.h"
#include "assets/Resources.h"
#include "device_types/DeviceInfo.h"
#include "dialogs/base/DialogComponent.h"
#include "toolkit/controls/DrawableComponent.h"
#include "toolkit/list/ListView.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/signal/ScopedConnection.h"
#include "views/lists/ConnectionListViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// The chooser among several attached amplifiers, 408 x 667: a picture, "Device Found", "Select
// device to connect", the list of attached amplifiers and "Cancel" (100, also Escape) and
// "Connect" (101, also Return). While it is open it follows the device state's list of connectable
// amplifiers: every change rebuilds the rows (the selection is gone then) and is reported to
// analytics as "Available Devices Changed" with the names, each after a bar ("|A|B|").
//
// "Connect" is enabled exactly while a row is selected, so it can never confirm an empty choice
// after the list has been rebuilt. Message thread only; the device state must outlive the dialog.
class ConnectionDialogComponent : public DialogComponent {
public:
    ConnectionDialogComponent(DeviceState& deviceState, Resources& resources);
    ~ConnectionDialogComponent() override;

    // A copy of the chosen amplifier; empty when no row is selected.
    std::shared_ptr<interface::DeviceInfo> selectedDevice() const;

    // The picture key of a model: the VX50's, the Dravik's, and the VX25's for every other one.
    static const char* pictureKey(interface::DeviceSpecificModel model);
    // The analytics text of a list: "|" and then each name followed by "|".
    static std::string analyticsText(const std::vector<interface::DeviceInfo>& devices);

    DrawableComponent icon;
    juce::Label titleLabel;
    juce::Label headerLabel;
    ListView listView;
    ConnectionListViewModel connectionList;

private:
    void fill(const std::vector<interface::DeviceInfo>& attached);
    void updateConnect();

    Resources& resources_;
    Bindings bindings;
    ScopedConnection selectionFollowed_;
};

} // namespace qoru::vael::ui
