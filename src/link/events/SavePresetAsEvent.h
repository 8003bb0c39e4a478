// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Store a preset document in a slot, or the amplifier's report of it.
class SavePresetAsEvent : public EventNode<SavePresetAsEvent, SlotIndexEvent> {
public:
    SavePresetAsEvent(interface::AmpIndex slot, std::string presetData, bool isLoadPreset)
        : EventNode<SavePresetAsEvent, SlotIndexEvent>(slot)
        , presetData(std::move(presetData))
        , isLoadPreset(isLoadPreset)
    {
    }

    /// One preset JSON document.
    std::string presetData;
    /// The slot becomes the current preset.
    bool isLoadPreset = false;
};

} // namespace qoru::vael::events
