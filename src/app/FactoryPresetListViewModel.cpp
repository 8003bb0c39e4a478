// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FactoryPresetListViewModel.h"

#include "app/ConnectedFacade.h"
#include "device/VaelDeviceConnectionManager.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

namespace qoru::vael::ui {

FactoryPresetListViewModel::FactoryPresetListViewModel(
    interface::VaelDeviceConnectionManager& manager, Resources& resources, RowFactory rows)
    : PresetListViewModel(std::move(rows))
    , manager_(manager)
    , resources_(resources)
    , unsubscriber_(manager.observable(), this)
{
    // Fills the list for an amplifier that is connected already; the subscription below covers the
    // later ones.
    update();
    manager_.observable().subscribeOnConnection(this, [this](const interface::DeviceInfo&) { update(); });
}

FactoryPresetListViewModel::~FactoryPresetListViewModel() = default;

void FactoryPresetListViewModel::update()
{
    std::vector<std::shared_ptr<PresetListItemObject>> rows;
    if (const auto facade = connected_facade(manager_)) {
        try {
            for (const auto& preset : facade->factoryPresets())
                rows.push_back(std::make_shared<PresetListItemObject>(
                    resources_, preset.presetInfo().displayName(), preset.isEmpty()));
        } catch (const std::exception& e) {
            SPDLOG_ERROR("Factory presets not listed: {}", e.what());
            // All or nothing: when the third preset throws, the two rows already built go too, and
            // the list is shown empty rather than cut short.
            rows.clear();
        }
    }
    // Posted even when empty, so an update without an amplifier replaces the old rows with none.
    // The closure is mutable because a const capture could not be moved out.
    poster_.post([this, rows = std::move(rows)]() mutable { applyItems(std::move(rows)); });
}

void FactoryPresetListViewModel::applyItems(std::vector<std::shared_ptr<PresetListItemObject>> rows)
{
    // Decided before the rows are moved away; afterwards the vector may be empty and the selection
    // would be -1.
    auto selection = makeSingleRowSelection(rows.empty() ? -1 : 0);
    setItems(std::move(rows), std::move(selection));
}

} // namespace qoru::vael::ui
