// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeviceListViewModel.h"

#include "app/AmpPresetListViewModel.h"
#include "app/ConnectedFacade.h"
#include "app/DeviceState.h"
#include "app/FactoryPresetListViewModel.h"
#include "app/PresetsViewModel.h"
#include "app/SignalChain.h"
#include "app/VaelAnalytics.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/PresetListInfo.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace qoru::vael::ui {

namespace {

// Builds the two bank rows, each owning its preset list, and keeps the active bank, the selected
// row and the amplifier in step. A click, a new connection and a reported slot all set `bank`,
// whose follower onBank selects the row and then stages or loads a preset if the bank is new.
// selectionFromView_ tells a click from the other causes, and lastBank_ keeps a repeated bank from
// acting again. Connection and slot reports pass through the poster before they touch the list.
constexpr char ampBankTitle[] = "My Amp Presets";
constexpr char factoryBankTitle[] = "Factory Presets";
constexpr char ampBankIcon[] = "iconamp";
constexpr char factoryBankIcon[] = "iconsongs";
constexpr char autoAuditionLabel[] = "Auto-Audition:";
constexpr char disconnectedSubtitle[] = "Disconnected";

std::size_t row_of(PresetBank bank)
{
    // A negative value wraps to a huge row, -1 to the largest std::size_t, so an upper bound check
    // alone rejects it.
    return static_cast<std::size_t>(static_cast<int>(bank));
}

} // namespace

// The base's factory reads bankRows_ only when a row is made, so it can be built before that
// member is initialised and setRowFactories can replace the rows later.
DeviceListViewModel::DeviceListViewModel(interface::VaelDeviceConnectionManager& manager,
    DeviceState& deviceState, SignalChain& signalChain, PresetsViewModel& presets, Resources& resources,
    RowFactories rows)
    : ListViewModel(
        RowFactory([this]() -> std::unique_ptr<DeviceListItem> { return bankRows_ ? bankRows_() : nullptr; }))
    , manager_(manager)
    , deviceState_(deviceState)
    , signalChain_(signalChain)
    , bankRows_(std::move(rows.bankRows))
    , unsubscriber_(manager.observable(), this)
{
    auto ampBank = std::make_shared<DeviceListItemObject>(resources, ampBankTitle, ampBankIcon,
        std::make_unique<AmpPresetListViewModel>(manager, presets, resources, rows.presetRows), "");
    bindings_.bind(deviceState_.connected, ampBank->connected);
    bindings_.add(
        dependency_binding(ampBank->subtitle, std::tie(deviceState_.connected, deviceState_.currentDevice),
            [](bool connected, const interface::DeviceInfo& device) {
                return connected ? device.name : std::string(disconnectedSubtitle);
            }));
    ampBank->showsConnection.set(true);

    auto factoryBank = std::make_shared<DeviceListItemObject>(resources, factoryBankTitle, factoryBankIcon,
        std::make_unique<FactoryPresetListViewModel>(manager, resources, rows.presetRows), autoAuditionLabel);
    factoryBank->hasToggle.set(true);
    bindings_.bind(deviceState_.connected, factoryBank->connected);
    // This direction comes first so that the signal chain's value wins: if auto-audition is on,
    // the toggle turns true, whereas the reverse order would copy the toggle's initial false over
    // it.
    bindings_.bind(signalChain_.autoAudition, factoryBank->toggleValue);
    bindings_.bind(factoryBank->toggleValue, signalChain_.autoAudition);
    // Connected after the binds, so their first copies send nothing.
    connections_.emplace_back(signalChain_.autoAudition.connect([](const bool& on) {
        analytics::VaelAnalytics::instance().track(analytics::event_auto_audition,
            { { analytics::property_state, on ? analytics::property_on : analytics::property_off } });
    }));

    // Must come before onBank below, which looks up its row among the items.
    setItems({ std::move(ampBank), std::move(factoryBank) });

    manager_.observable().subscribeSetupSubscriptions(this, [poster = poster_, this](bool ready) {
        poster.post([this, ready] {
            if (ready)
                subscribeToCurrentDevice();
            modelChanged();
        });
    });
    // selectionFromView_ is false here, so the switch selects the amplifier row but loads no slot.
    connections_.emplace_back(deviceState_.connected.connect([this](const bool& connected) {
        if (connected)
            bank.set(PresetBank::Amp);
    }));
    // Selects the starting row; lastBank_ already equals the amplifier bank, so nothing is loaded.
    onBank(bank.value());
    connections_.emplace_back(bank.connect([this](const PresetBank& value) { onBank(value); }));
}

DeviceListViewModel::~DeviceListViewModel() = default;

void DeviceListViewModel::setRowFactories(RowFactories rows)
{
    bankRows_ = std::move(rows.bankRows);
    for (const auto& row : items())
        row->presetList->setRowFactory(rows.presetRows);
}

PresetListViewModel& DeviceListViewModel::presetsForBank(PresetBank value) const
{
    return *items().at(row_of(value))->presetList;
}

PresetListViewModel& DeviceListViewModel::activeBankPresets() const
{
    return presetsForBank(bank.value());
}

void DeviceListViewModel::subscribeToCurrentDevice()
{
    const auto facade = connected_facade(manager_);
    if (!facade)
        return;
    facadeSubscriptions_.follow(facade);
    facade->observable().subscribeSelectedPresetIndex(
        this, [poster = poster_, this](const interface::PresetListInfo& info) {
            // Only the slot number crosses over from the report; `bank` is read later, when the
            // post runs.
            poster.post([this, slot = static_cast<int>(info.index.index)] { onSelectedSlot(slot); });
        });
}

void DeviceListViewModel::onSelectedSlot(int slot)
{
    // A slot of -1 leaves the bank as it is.
    if (slot != -1 && bank.value() != PresetBank::Amp)
        bank.set(PresetBank::Amp);
}

void DeviceListViewModel::onBank(PresetBank value)
{
    if (row_of(value) >= items().size()) {
        // Not a bank: announcing it through the property's followers would throw out of them.
        SPDLOG_ERROR("No preset bank {}", static_cast<int>(value));
        return;
    }
    const auto row = items()[row_of(value)];
    // Done before the lastBank_ test, so the row is selected even when the bank repeats.
    selectSingleRow(static_cast<int>(row_of(value)), false);
    if (value == lastBank_)
        return;

    const int selected = row->presetList->singleSelectedRow();
    const interface::AmpIndex slot = selected < 0 ? 0 : selected;
    // Neither may throw into the property's followers on the message thread.
    try {
        // Staging happens whatever caused the change, loading only after a click. With factory row
        // 3 selected, entering that bank stages 3; a slot report then returns to the amplifier
        // bank and loads nothing.
        if (value == PresetBank::Factory)
            signalChain_.stageFactoryPreset(slot);
        else if (selectionFromView_ && deviceState_.connected.value() && value == PresetBank::Amp)
            signalChain_.loadPreset(slot);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Changing to preset bank {} failed: {}", static_cast<int>(value), e.what());
    }
    // Also reached after a failure, so setting the same bank again does not retry.
    lastBank_ = value;
}

void DeviceListViewModel::onViewUpdatedSelection(const juce::SparseSet<int>& rows)
{
    if (rows.size() != 1)
        return;
    const int row = rows[0];
    // Row numbers are the bank values, the inverse of row_of: row 1 gives the factory bank.
    const auto chosen = row == 0 ? PresetBank::Amp : static_cast<PresetBank>(row);
    analytics::VaelAnalytics::instance().screen(
        row == 0 ? analytics::screen_my_amp : analytics::screen_factory_presets);
    // Lowered again also when a follower of `bank` throws.
    struct FromView {
        explicit FromView(bool& raised)
            : flag(raised)
        {
            flag = true;
        }
        ~FromView() { flag = false; }
        bool& flag;
    } fromView { selectionFromView_ };
    // Runs onBank while the flag is raised; choosing the bank already active emits no change, so
    // it loads nothing.
    bank.set(chosen);
}

void DeviceListViewModel::updateRowContent(
    int, bool selected, DeviceListItem& item, std::shared_ptr<DeviceListItemObject> object, bool)
{
    item.itemObject.set(std::move(object));
    item.selected.set(selected);
}

bool DeviceListViewModel::hasClickableChildren()
{
    return true;
}

} // namespace qoru::vael::ui
