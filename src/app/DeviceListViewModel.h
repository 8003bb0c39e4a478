// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DeviceListItem.h"
#include "app/DeviceListItemObject.h"
#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/PresetBank.h"
#include "app/PresetListViewModel.h"
#include "app/Unsubscribe.h"
#include "assets/Resources.h"
#include "toolkit/list/ListViewModel.h"
#include "toolkit/property/Bindings.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

class DeviceState;
class PresetsViewModel;
class SignalChain;

// The bank list of the browser column: the rows "My Amp Presets" (the amplifier's slots,
// AmpPresetListViewModel) and "Factory Presets" (FactoryPresetListViewModel, with the
// "Auto-Audition:" toggle bound both ways to SignalChain::autoAudition), and the active bank.
//
// `bank` and the list's selection follow each other. Changing to a bank other than the one last
// applied acts on the amplifier: the factory bank stages the factory list's selected preset (row
// 0 when none); the amplifier bank, chosen by the user in the list while an amplifier is connected,
// loads the amplifier list's selected slot (0 when none). The bank becomes the amplifier bank,
// without loading anything, when an amplifier connects and when the amplifier reports a current
// slot. Failures of staging or loading are logged and go no further.
//
// Rows come from factories handed in by whoever builds the views (constructor or
// setRowFactories); without them the lists make no rows.
//
// Threads: message thread. Connection and selected-slot reports are posted before anything is
// read. Destruction ends the subscriptions on the manager's observable and on the followed facade,
// the bindings to DeviceState and SignalChain, and drops posted reports. The manager, the device
// state, the signal chain, the presets cache and the asset registry must outlive the list.
class DeviceListViewModel : public ListViewModel<DeviceListItemObject, DeviceListItem> {
public:
    // The row factories of the views: preset rows for both preset lists, bank rows for this list.
    struct RowFactories {
        PresetListViewModel::RowFactory presetRows;
        RowFactory bankRows;
    };

    DeviceListViewModel(interface::VaelDeviceConnectionManager& manager, DeviceState& deviceState,
        SignalChain& signalChain, PresetsViewModel& presets, Resources& resources, RowFactories rows = {});
    ~DeviceListViewModel() override;

    // The active bank; starts PresetBank::Amp.
    Property<PresetBank> bank { PresetBank::Amp };

    // Rows made from now on, of this list and of both preset lists, come from `rows`.
    void setRowFactories(RowFactories rows);

    // The preset list of the bank; throws std::out_of_range for a value other than 0 or 1.
    PresetListViewModel& presetsForBank(PresetBank bank) const;
    // The preset list of `bank`.
    PresetListViewModel& activeBankPresets() const;

    // Follows the selected-slot stream of the amplifier the manager has open; nothing while none
    // is open.
    void subscribeToCurrentDevice();

    // The user chose a bank in the list view.
    void onViewUpdatedSelection(const juce::SparseSet<int>& rows) override;
    void updateRowContent(int row, bool selected, DeviceListItem& item,
        std::shared_ptr<DeviceListItemObject> object, bool editing) override;
    // True: the factory row's toggle takes clicks.
    bool hasClickableChildren() override;

private:
    void onBank(PresetBank value);
    void onSelectedSlot(int slot);

    interface::VaelDeviceConnectionManager& manager_;
    DeviceState& deviceState_;
    SignalChain& signalChain_;
    RowFactory bankRows_;
    // True only while a bank chosen in the list view is applied.
    bool selectionFromView_ = false;
    // The bank the bank-change steps last applied.
    PresetBank lastBank_ = PresetBank::Amp;

    Bindings bindings_;
    std::vector<ScopedConnection> connections_;
    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    FacadeSubscriptions facadeSubscriptions_ { this };
    Unsubscribe unsubscriber_;
};

} // namespace qoru::vael::ui
