// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/PresetBank.h"
#include "app/Unsubscribe.h"
#include "device_types/AmpIndex.h"
#include "model/PresetListModel.h"
#include "model/SignalChainModel.h"
#include "toolkit/property/AlwaysUpdatePolicy.h"
#include "toolkit/property/Property.h"

#include <vector>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

// The one cache of the connected amplifier's presets, one per slot in slot order, that the
// amplifier preset list, the settings model and the preset clipboard read.
//
// It follows the preset-list stream of each new facade, subscribed inside the manager's
// SetupSubscriptions report, and assigns every report to `presets`, which emits on every
// assignment, also of an equal list. The device model publishes an empty list when it processes a
// disconnection, so after one the cache is empty until the next amplifier's list arrives.
//
// Threads: message thread, except the subscription made inside the SetupSubscriptions report (the
// connecting thread); a report is copied on the thread that publishes it and posted. Destruction
// ends the subscriptions on the manager's observable and on the followed facade and drops posted
// reports. The manager must outlive the cache.
class PresetsViewModel {
public:
    explicit PresetsViewModel(interface::VaelDeviceConnectionManager& manager);
    ~PresetsViewModel();

    PresetsViewModel(const PresetsViewModel&) = delete;
    PresetsViewModel& operator=(const PresetsViewModel&) = delete;

    // Element i is the preset of slot i; empty at start. Every assignment emits.
    Property<std::vector<model::SignalChainModel>, AlwaysUpdatePolicy> presets;

    // Subscribes to the preset-list stream of the amplifier the manager has open, ending the
    // subscription on the facade followed before; nothing while none is open. Any thread.
    void subscribeToCurrentDevice();

    // A copy of the bank's presets: the cache for PresetBank::Amp, the connected amplifier's
    // factory presets for PresetBank::Factory (none while no amplifier is connected), none for any
    // other value.
    std::vector<model::SignalChainModel> presetsForBank(PresetBank bank) const;

    // The preset of amplifier slot `slot` as the amplifier stores it: the cached preset with the
    // bypass states stored for that slot (the presets of `presets` are shown without them). Throws
    // std::runtime_error "PresetListModel::signalChainModel out of bounds" for a slot the cache
    // lacks.
    model::SignalChainModel storedPreset(interface::AmpIndex slot) const;
    // The bypass states stored for amplifier slot `slot`, by node id; bounds as storedPreset.
    model::BypassStates storedBypassStates(interface::AmpIndex slot) const;

private:
    interface::VaelDeviceConnectionManager& manager_;
    // The list `presets` was last set from, with its stored bypass states.
    model::PresetListModel list_;

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    FacadeSubscriptions facadeSubscriptions_ { this };
    Unsubscribe unsubscriber_;
};

} // namespace qoru::vael::ui
