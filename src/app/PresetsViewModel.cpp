// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetsViewModel.h"

#include "app/ConnectedFacade.h"
#include "device/VaelDeviceConnectionManager.h"
#include "model/PresetListModel.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

namespace qoru::vael::ui {

// Mirrors the connected amplifier's presets for the message thread. A ready report from the
// manager leads to a subscription on the current facade, whose lists are then posted into list_
// and presets. Slot queries read list_, while factory presets are fetched from the facade on each
// call.
PresetsViewModel::PresetsViewModel(interface::VaelDeviceConnectionManager& manager)
    : manager_(manager)
    , unsubscriber_(manager.observable(), this)
{
    // A behaviour: it reports at once, on this thread.
    manager_.observable().subscribeSetupSubscriptions(this, [this](bool ready) {
        if (ready)
            subscribeToCurrentDevice();
    });
}

PresetsViewModel::~PresetsViewModel() = default;

void PresetsViewModel::subscribeToCurrentDevice()
{
    const auto facade = connected_facade(manager_);
    if (!facade)
        return;
    facadeSubscriptions_.follow(facade);
    facade->observable().subscribeCurrentPresetList(
        this, [poster = poster_, this](const model::PresetListModel& list) {
            // Copied because the posted task runs later, when the referenced list may have changed
            // or gone.
            poster.post([this, copy = list]() mutable {
                // Set before presets emits, so a listener that calls storedPreset finds the same
                // list.
                list_ = std::move(copy);
                presets.set(list_.presetList());
            });
        });
}

model::SignalChainModel PresetsViewModel::storedPreset(interface::AmpIndex slot) const
{
    return list_.storedPreset(slot);
}

model::BypassStates PresetsViewModel::storedBypassStates(interface::AmpIndex slot) const
{
    return list_.storedBypassStates(slot);
}

std::vector<model::SignalChainModel> PresetsViewModel::presetsForBank(PresetBank bank) const
{
    switch (bank) {
    case PresetBank::Amp:
        return presets.value();
    case PresetBank::Factory:
        if (const auto facade = connected_facade(manager_)) {
            try {
                return facade->factoryPresets();
            } catch (const std::exception& e) {
                // After a failure the caller gets an empty list, just as with no amplifier
                // connected.
                SPDLOG_WARN("No factory presets to offer: {}", e.what());
            }
        }
        return {};
    }
    return {};
}

} // namespace qoru::vael::ui
