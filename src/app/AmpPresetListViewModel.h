// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/PresetListViewModel.h"
#include "app/Unsubscribe.h"
#include "assets/Resources.h"
#include "model/SignalChainModel.h"
#include "toolkit/signal/ScopedConnection.h"

#include <vector>

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

class PresetsViewModel;

// The list of the bank "My Amp Presets": one row per slot of the connected amplifier, built from the
// presets cache, with the amplifier's current slot selected (announced with byUser false).
//
// Rows are rebuilt on every emission of the cache whose list has exactly as many presets as the
// amplifier has slots; a list of another length leaves the rows as they are. A rebuild keeps the
// selection while it still names a row and never announces a selection. Every disconnection
// empties the list. While selectionPending is true the amplifier's selected-slot reports leave
// the selection alone. Every row may be cleared (editing in edit mode); the rows' clear, drag and
// drop requests come out of this list's own signals unchanged.
//
// Threads: message thread, except the subscription to a new facade's selected-slot stream, made
// inside the manager's SetupSubscriptions report (the connecting thread). Reports are posted.
// Destruction ends the subscriptions on the manager's observable and on the followed facade and
// drops posted work; rows that outlive the list no longer forward anything. The manager, the cache
// and the asset registry must outlive the list.
class AmpPresetListViewModel : public PresetListViewModel {
public:
    AmpPresetListViewModel(interface::VaelDeviceConnectionManager& manager, PresetsViewModel& presets,
        Resources& resources, RowFactory rows = {});
    ~AmpPresetListViewModel() override;

    // Follows the selected-slot stream of the amplifier the manager has open and shows the cache
    // (posted); nothing while none is open. Called for every SetupSubscriptions report. Any thread.
    void subscribeToCurrentDevice();
    // Rebuilds the rows from `presets` (see the class comment); empties the list while no
    // amplifier is open.
    void update(const std::vector<model::SignalChainModel>& presets);

    // True for every row.
    bool canDeleteRow(int row) override;

private:
    void onSelectedSlot(int slot);
    std::shared_ptr<PresetListItemObject> makeRow(const model::SignalChainModel& preset);

    interface::VaelDeviceConnectionManager& manager_;
    PresetsViewModel& presets_;
    Resources& resources_;

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    FacadeSubscriptions facadeSubscriptions_ { this };
    Unsubscribe unsubscriber_;
    ScopedConnection presetsConnection_;
};

} // namespace qoru::vael::ui
