// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "app/ConnectedFacade.h"
#include "app/PresetsViewModel.h"
#include "app/VaelAnalytics.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/CommandRefusal.h"
#include "device_types/QASlots.h"
#include "toolkit/analytics/AnalyticsNames.h"

#include <memory>
#include <utility>

namespace qoru::vael::ui {

using interface::AmpIndex;

namespace {

// Matches the enumerators of `Category`, whose values run from 0 to 2. The row handler casts a row
// to `Category` only below this bound, so a new page needs both changed together.
constexpr int categoryCount = 3;

} // namespace

Settings::Settings(interface::VaelDeviceConnectionManager& manager, PresetsViewModel& presets,
    std::chrono::milliseconds savingTimeout)
    : manager_(manager)
    , presets_(presets)
    , savingTimeout_(savingTimeout)
    , unsubscriber_(manager.observable(), this)
{
    setItems({ std::make_shared<SimpleListItemObject>(SimpleListItemObject { "Talsen Connect" }),
        std::make_shared<SimpleListItemObject>(SimpleListItemObject { "Backup and Restore" }) });
    // Selected before `rowSelected_` is connected, so this first selection cannot write back into
    // `category`.
    selectSingleRow(static_cast<int>(category.value()), false);
    categoryFollowed_ = category.connect(
        [this](const Category& shown) { selectSingleRow(static_cast<int>(shown), false); });
    rowSelected_ = singleRowSelected.connect([this](int row, bool, bool) {
        // A row outside 0 to 2, such as a negative one, leaves the category as it is; cast
        // unchecked, it would give a value without an enumerator.
        if (row >= 0 && row < categoryCount)
            category.set(static_cast<Category>(row));
    });

    // A behaviour: it reports at once, on this thread, so the facade open now is followed too.
    manager_.observable().subscribeSetupSubscriptions(this, [this](bool ready) {
        if (ready)
            subscribeDevice();
    });
    // The keep-alive disconnects from a thread of the facade: posted like every report.
    manager_.observable().subscribeOnDisconnection(
        this, [poster = poster_, this](const interface::DeviceInfo&) {
            // Passing false makes a lost connection end the wait without `savingFailed`.
            poster.post([this] { endSaving(false); });
        });

    // The slot texts are built from the presets cache, so a change there alters them even while
    // the assignments stay the same.
    presetsChanged_ = presets_.presets.connect([this](const auto&) { qaSlotsChanged(); });
}

Settings::~Settings() = default;

void Settings::subscribeDevice()
{
    const auto facade = connected_facade(manager_);
    if (!facade)
        return;
    facadeSubscriptions_.follow(facade);
    auto& streams = facade->observable();
    streams.subscribeUsbGain(
        this, [poster = poster_, this](float gain) { poster.post([this, gain] { onUsbGain(gain); }); });
    streams.subscribeQASlots(this, [poster = poster_, this](const interface::QASlots& report) {
        // `mutable` lets the captured vector be moved on; in a const closure `std::move` would
        // quietly copy it.
        poster.post([this, slots = report.slots]() mutable { onQaSlots(std::move(slots)); });
    });
    streams.subscribeCommandRefused(this, [poster = poster_, this](const interface::CommandRefusal& refusal) {
        poster.post([this, origin = refusal.origin] {
            // Compared inside the posted task because `savingOrigin_` belongs to the message
            // thread. Refusals of other commands carry another origin and leave the wait running.
            if (saving.value() && origin == savingOrigin_)
                endSaving(true);
        });
    });
}

void Settings::onUsbGain(float gain)
{
    // Stored before the signal, so a listener that calls `usbGain()` already reads the new value.
    cachedUsbGain_ = gain;
    usbGainChanged(gain);
}

void Settings::onQaSlots(std::vector<AmpIndex> slots)
{
    // The assignments are replaced before anything is announced, and `saving` ends last, so
    // whoever reacts to its end reads the reported slots.
    qaSlotAssignments_ = std::move(slots);
    qaSlotCount.set(static_cast<unsigned long>(qaSlotAssignments_.size()));
    qaSlotsChanged();
    endSaving(false);
}

void Settings::endSaving(bool failed)
{
    savingDeadline_.cancel();
    savingOrigin_ = 0;
    // Reports and disconnections also arrive when nothing is awaited; returning here keeps a
    // second ending from announcing a failure again.
    if (!saving.value())
        return;
    saving.set(false);
    if (failed)
        savingFailed();
}

void Settings::enableTuner(bool on)
{
    analytics::VaelAnalytics::instance().track(
        on ? analytics::event_tuner_activate : analytics::event_tuner_deactivate, {});
    if (const auto facade = connected_facade(manager_))
        facade->enableTuner(on);
}

void Settings::usbGain(float value)
{
    if (const auto facade = connected_facade(manager_))
        facade->usbGain(value);
}

std::string Settings::nameForQaSlot(unsigned long slot) const
{
    // Slot 6 gives 6 % 4 = 2, hence "C".
    return std::string(1, static_cast<char>('A' + slot % qaSlotsPerBank()));
}

std::string Settings::fullNameForQaSlot(unsigned long slot) const
{
    // Slot 6 gives 6 / 4 + 1 = 2, hence "BANK 2: C".
    return "BANK " + std::to_string(slot / qaSlotsPerBank() + 1) + ": " + nameForQaSlot(slot);
}

AmpIndex Settings::valueForQaSlot(unsigned long slot) const
{
    return slot < qaSlotAssignments_.size() ? qaSlotAssignments_[slot] : AmpIndex {};
}

std::string Settings::presetNameForQaSlot(unsigned long slot) const
{
    const AmpIndex value = valueForQaSlot(slot);
    const auto& cached = presets_.presets.value();
    // The range check covers a slot report that names a preset the cache has not got; an index
    // equal to the size is rejected too.
    if (!value.isSlot() || static_cast<std::uint64_t>(value.index) >= cached.size())
        return {};
    std::string number = std::to_string(value.index + 1);
    // Index 6 becomes "07", while index 99 stays "100". Without the check, the unsigned 2 - 3
    // would wrap to a huge count.
    if (number.size() < 2)
        number.insert(number.begin(), 2 - number.size(), '0');
    return number + ": "
        + cached[static_cast<std::size_t>(value.index)].presetInfo().presetName().displayName();
}

void Settings::browsePresetForQaSlot(unsigned long slot)
{
    liveness_.post([this, slot] { browseForQaSlot(slot); });
}

void Settings::updateQaSlot(unsigned long slot, AmpIndex preset)
{
    if (slot >= qaSlotAssignments_.size())
        return;
    // Edited as a copy, so a refusal or time-out needs no rollback.
    auto changed = qaSlotAssignments_;
    changed[slot] = preset;
    const auto facade = connected_facade(manager_);
    if (!facade)
        return;
    // The refusal of exactly this change ends the wait; so does its report, or the time-out.
    savingOrigin_ = interface::VaelDeviceBase::CommandOrigin::next();
    {
        // Lives just for the `qaSlots` call. A second change sent while waiting overwrites
        // `savingOrigin_`, after which a refusal of the first no longer matches.
        const interface::VaelDeviceBase::CommandOrigin stamped(savingOrigin_);
        facade->qaSlots(std::move(changed));
    }
    savingDeadline_.execute([this] { endSaving(true); }, savingTimeout_);
    // Set after sending without missing an early answer: answers are posted to this thread and run
    // only once this method has returned.
    saving.set(true);
}

} // namespace qoru::vael::ui
