// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Liveness.h"
#include "app/PresetListViewModel.h"
#include "app/Unsubscribe.h"
#include "assets/Resources.h"

#include <memory>
#include <vector>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

// The list of the bank "Factory Presets": one row per factory preset of the connected amplifier's
// family, in the facade's order, rebuilt at every connection with row 0 selected (no selection is
// announced, so a rebuild stages nothing). A disconnection leaves the rows. Rows are never cleared
// or reordered; their signals are connected to nothing.
//
// Threads: message thread; the connection report is handled on the thread that reports it, which
// reads the facade's factory presets while holding it and posts the rows. Destruction ends the
// subscriptions on the manager's observable and drops posted rows. The manager and the asset
// registry must outlive the list.
class FactoryPresetListViewModel : public PresetListViewModel {
public:
    FactoryPresetListViewModel(
        interface::VaelDeviceConnectionManager& manager, Resources& resources, RowFactory rows = {});
    ~FactoryPresetListViewModel() override;

    // Builds the rows of the connected amplifier's factory presets (none while no amplifier is
    // connected) and posts them to applyItems. Any thread.
    void update();
    // Shows `rows` with row 0 selected ({-1} when there are none). Message thread.
    void applyItems(std::vector<std::shared_ptr<PresetListItemObject>> rows);

private:
    interface::VaelDeviceConnectionManager& manager_;
    Resources& resources_;

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    Unsubscribe unsubscriber_;
};

} // namespace qoru::vael::ui
