// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/QueryEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// The amplifier's report of the preset in one slot.
class PresetRequestedEvent : public EventNode<PresetRequestedEvent, QueryEvent> {
public:
    PresetRequestedEvent(interface::AmpIndex slot, std::string presetData)
        : slot(slot)
        , presetData(std::move(presetData))
    {
    }

    interface::AmpIndex slot;
    /// One preset JSON document.
    std::string presetData;
};

} // namespace qoru::vael::events
