// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "device_types/ModalState.h"
#include "link/events/Events.h"

#include <functional>
#include <vector>

namespace qoru::fuzz {

/// The commands the amplifier-message target sends and the seed writer exchanges with the simulated
/// amplifier, each made for one slot (0 to 59, used where the command names slots). A record of that
/// target names a command by its index here, so entries are only ever appended.
inline const std::vector<std::function<vael::events::EventPtr(vael::interface::AmpIndex)>>& amp_commands()
{
    using namespace vael::events;
    using vael::interface::AmpIndex;
    using Type = vael::interface::ModalState::Type;
    static const std::vector<std::function<EventPtr(AmpIndex)>> commands {
        [](AmpIndex) { return std::make_unique<ModalStatusEvent>(true, Type::SyncBegin); },
        [](AmpIndex) { return std::make_unique<ModalStatusEvent>(false, Type::SyncEnd); },
        [](AmpIndex) { return std::make_unique<RequestFirmwareVersionEvent>(); },
        [](AmpIndex slot) { return std::make_unique<RequestPresetEvent>(slot); },
        [](AmpIndex) { return std::make_unique<RequestCurrentPresetEvent>(); },
        [](AmpIndex) { return std::make_unique<RequestAuditionStatusEvent>(); },
        [](AmpIndex) { return std::make_unique<RequestUsbGainEvent>(); },
        [](AmpIndex) { return std::make_unique<RequestQASlotsEvent>(); },
        [](AmpIndex) { return std::make_unique<RequestConnectionStatusEvent>(); },
        [](AmpIndex slot) { return std::make_unique<LoadPresetEvent>(slot); },
        [](AmpIndex) { return std::make_unique<ParamTypeEvent<float>>("amp", "gain", 0.75F); },
        [](AmpIndex) { return std::make_unique<ReplaceNodeEvent>("delay", "ZELT_Passthru"); },
        [](AmpIndex slot) { return std::make_unique<SwapPresetEvent>(slot, AmpIndex(slot.index + 1)); },
        [](AmpIndex slot) { return std::make_unique<ShiftPresetEvent>(slot, AmpIndex(slot.index + 2)); },
        [](AmpIndex slot) { return std::make_unique<ClearPresetEvent>(slot, false); },
        [](AmpIndex slot) { return std::make_unique<SaveCurrentPresetToEvent>(slot, "FUZZ SEED"); },
    };
    return commands;
}

} // namespace qoru::fuzz
