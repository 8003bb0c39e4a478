// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AmpPresetListViewModel.h"

#include "app/ConnectedFacade.h"
#include "app/PresetsViewModel.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/PresetListInfo.h"

#include <functional>
#include <utility>

namespace qoru::vael::ui {

// Two inputs drive the list: the presets cache, whose emissions rebuild the rows through update(),
// and the open amplifier's selected-slot stream, which moves the selection through
// onSelectedSlot(). Callbacks from the manager and the facade touch the rows only through work
// posted with poster_, while cache emissions call update() directly. Row numbers double as slot
// numbers, so both paths rely on the rows covering the amplifier's slots in order.
AmpPresetListViewModel::AmpPresetListViewModel(interface::VaelDeviceConnectionManager& manager,
    PresetsViewModel& presets, Resources& resources, RowFactory rows)
    : PresetListViewModel(std::move(rows))
    , manager_(manager)
    , presets_(presets)
    , resources_(resources)
    , unsubscriber_(manager.observable(), this)
{
    auto& connection = manager_.observable();
    // A behaviour: it reports at once, on this thread.
    connection.subscribeSetupSubscriptions(this, [this](bool ready) {
        // An amplifier that is already open is picked up during construction; false needs no work
        // here because the disconnection callback below empties the rows.
        if (ready)
            subscribeToCurrentDevice();
    });
    // The keep-alive disconnects from a thread of the facade.
    connection.subscribeOnDisconnection(this,
        [poster = poster_, this](const interface::DeviceInfo&) { poster.post([this] { setItems({}); }); });
    presetsConnection_ = presets_.presets.connect(
        [this](const std::vector<model::SignalChainModel>& list) { update(list); });
}

AmpPresetListViewModel::~AmpPresetListViewModel() = default;

void AmpPresetListViewModel::subscribeToCurrentDevice()
{
    const auto facade = connected_facade(manager_);
    if (!facade)
        return;
    // Registered before the subscription below is made, so that destruction can end it.
    facadeSubscriptions_.follow(facade);
    poster_.post([this] { update(presets_.presets.value()); });
    facade->observable().subscribeSelectedPresetIndex(
        this, [poster = poster_, this](const interface::PresetListInfo& info) {
            // The slot number is copied out, as the posted work runs after this callback's
            // reference to info may have ended.
            poster.post([this, slot = static_cast<int>(info.index.index)] { onSelectedSlot(slot); });
        });
}

void AmpPresetListViewModel::onSelectedSlot(int slot)
{
    // The user is stepping through the list with the keyboard: the amplifier's report of the slot
    // it still has must not pull the selection back.
    if (selectionPending.value())
        return;
    selectSingleRow(slot, false);
}

void AmpPresetListViewModel::update(const std::vector<model::SignalChainModel>& presets)
{
    const auto facade = connected_facade(manager_);
    if (!facade) {
        setItems({});
        return;
    }
    // With 60 slots, a list of 59 is ignored: its rows could no longer be matched to slots by
    // position.
    if (presets.size() != static_cast<std::size_t>(facade->totalSlots()))
        return;

    std::vector<std::shared_ptr<PresetListItemObject>> rows;
    rows.reserve(presets.size());
    for (const auto& preset : presets)
        rows.push_back(makeRow(preset));

    // Read before setItems() replaces the rows. Selected row 59 survives a rebuild to 60 rows, but
    // with 40 rows the selection becomes empty.
    const int selected = singleSelectedRow();
    const bool keep = selected >= 0 && selected < static_cast<int>(rows.size());
    auto selection = keep ? this->selection() : juce::SparseSet<int> {};
    setItems(std::move(rows), std::move(selection));
}

std::shared_ptr<PresetListItemObject> AmpPresetListViewModel::makeRow(const model::SignalChainModel& preset)
{
    auto row = std::make_shared<PresetListItemObject>(
        resources_, preset.presetInfo().displayName(), preset.isEmpty());
    // Guarded: a row object can outlive the list in a view or a dialog that still shows it.
    row->clearRequested.connect(liveness_.guard(std::function<void(const interface::AmpIndex&)>(
        [this](const interface::AmpIndex& slot) { clearRequested(slot); })));
    row->rowsDropped.connect(liveness_.guard(
        std::function<void(std::vector<int>, int)>([this](std::vector<int> dropped, int insertIndex) {
            rowsDropped(std::move(dropped), insertIndex);
        })));
    row->dragStarted.connect(liveness_.guard(std::function<void(int, const juce::MouseEvent&)>(
        [this](int dragged, const juce::MouseEvent& event) { dragStarted(dragged, event); })));
    return row;
}

// The row number is ignored, so rows of empty presets qualify too.
bool AmpPresetListViewModel::canDeleteRow(int)
{
    return true;
}

} // namespace qoru::vael::ui
