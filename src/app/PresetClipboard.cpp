// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PresetClipboard.h"

#include "app/ConnectedFacade.h"
#include "app/DeviceListViewModel.h"
#include "app/DeviceState.h"
#include "app/PresetsViewModel.h"
#include "app/SignalChain.h"
#include "app/VaelAnalytics.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/NewPreset.h"
#include "toolkit/list/SelectionViewModel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <map>
#include <tuple>
#include <vector>

namespace qoru::vael::ui {

// Copies preset rows into text documents and later sends them to consecutive amplifier slots.
// presetCopy has documentOf choose the source of each row and replaces the held items only once
// all rows have succeeded; paste checks availability, then the start slot, then cuts the items to
// the slots left. canPaste is derived from the connection, the active bank and hasContent, so a
// successful copy can enable pasting without further calls.
PresetClipboard::PresetClipboard(interface::VaelDeviceConnectionManager& manager, DeviceState& deviceState,
    DeviceListViewModel& devices, PresetsViewModel& presets, SignalChain& signalChain)
    : manager_(manager)
    , devices_(devices)
    , presets_(presets)
    , signalChain_(signalChain)
{
    bindings_.add(dependency_binding(canPaste, std::tie(deviceState.connected, devices.bank, hasContent),
        [](bool connected, PresetBank bank, bool content) {
            // Content copied from the factory bank can be pasted too, but only after the amplifier
            // bank has been made active.
            return connected && bank == PresetBank::Amp && content;
        }));
}

PresetClipboard::~PresetClipboard() = default;

void PresetClipboard::copySelection(const juce::SparseSet<int>& rows)
{
    if (rows.isEmpty())
        return;
    // The bank is read at the moment of copying, so `rows` must be row numbers of the bank active
    // now.
    presetCopy(rows, devices_.bank.value());
}

// Chooses between three sources: the shown model with its edits, the preset that presets_ stores
// for the row, or, outside the amplifier bank, `stored` itself. For the amplifier bank `stored` is
// ignored and the row number serves as the slot index.
std::string PresetClipboard::documentOf(const model::SignalChainModel& stored, int row, PresetBank bank) const
{
    // The preset shown carries the unsaved edits of that slot; while a factory preset is staged or
    // auditioned, ampIndex names no amplifier slot shown.
    const bool showsThisSlot = bank == PresetBank::Amp && signalChain_.ampIndex.value() == row
        && !signalChain_.isStaged.value() && !signalChain_.isAuditioning.value();
    if (showsThisSlot)
        return signalChain_.active.value().model.serializeToString();
    // A copy is the preset as the slot stores it, bypass states included.
    if (bank == PresetBank::Amp)
        return presets_.storedPreset(row).serializeToString();
    return stored.serializeToString();
}

void PresetClipboard::presetCopy(const juce::SparseSet<int>& rows, PresetBank bank)
{
    const auto indexes = sparse_set_to_indexes(rows);
    if (indexes.empty())
        return;
    const auto presets = presets_.presetsForBank(bank);

    // Collected in a local list, so that a bad row or an exception halfway leaves the previous
    // clipboard content untouched.
    std::vector<std::string> documents;
    documents.reserve(indexes.size());
    try {
        for (const int row : indexes) {
            // The negative test comes first so that the cast to an unsigned type only sees valid
            // numbers.
            if (row < 0 || static_cast<std::size_t>(row) >= presets.size()) {
                SPDLOG_WARN("Nothing copied: row {} is not among the {} presets of bank {}", row,
                    presets.size(), static_cast<int>(bank));
                return;
            }
            documents.push_back(documentOf(presets[static_cast<std::size_t>(row)], row, bank));
        }
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Nothing copied: a preset could not be written: {}", e.what());
        return;
    }

    if (bank == PresetBank::Amp || bank == PresetBank::Factory)
        analytics::VaelAnalytics::instance().track(analytics::event_preset_copy,
            { { analytics::property_number_of_presets, std::to_string(documents.size()) },
                { analytics::property_from,
                    bank == PresetBank::Amp ? analytics::property_my_amp_presets
                                            : analytics::property_factory_presets } });
    // The items are replaced before hasContent is set, so anything reacting to it already finds
    // the new documents.
    items = std::move(documents);
    hasContent.set(true);
}

PresetPasteResult PresetClipboard::paste(const interface::AmpIndex& start)
{
    using Outcome = PresetPasteResult::Outcome;
    // The default result is Unavailable with both counts zero, so leftOut does not count the items
    // still held.
    if (!canPaste.value())
        return {};
    // canPaste does not guarantee an open amplifier at this point, so the facade is checked
    // separately.
    const auto facade = connected_facade(manager_);
    if (!facade)
        return {};

    // Signed, so that the comparison and subtraction with the start index, which may be -1, stay
    // signed.
    const auto slots = static_cast<std::int64_t>(facade->totalSlots());
    if (start.index < 0 || start.index >= slots) {
        SPDLOG_WARN("Nothing pasted: {} is no slot of the amplifier", start.index);
        return { Outcome::NoSlot, 0, items.size() };
    }
    // The start is below `slots` here, so the difference is at least 1 and the cast cannot wrap.
    // With 10 slots, start 8 and 4 items, 2 fit: slots 8 and 9 are written and the result is
    // Truncated, 2 written, 2 left out.
    const auto fitting = std::min(items.size(), static_cast<std::size_t>(slots - start.index));

    std::vector<interface::NewPreset> written;
    written.reserve(fitting);
    for (std::size_t i = 0; i < fitting; ++i)
        written.push_back({ start.index + static_cast<std::int64_t>(i), items[i] });
    if (fitting < items.size())
        SPDLOG_WARN(
            "Pasting {} of {} presets: the others would go past slot {}", fitting, items.size(), slots);

    analytics::VaelAnalytics::instance().track(analytics::event_preset_paste,
        { { analytics::property_number_of_presets, std::to_string(fitting) } });
    // All slots go out in one call, and `items` is only read, so the same content can be pasted
    // again.
    facade->saveNewPresets(written);
    return { fitting == items.size() ? Outcome::Pasted : Outcome::Truncated, fitting,
        items.size() - fitting };
}

} // namespace qoru::vael::ui
