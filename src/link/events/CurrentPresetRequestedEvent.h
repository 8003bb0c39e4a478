// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/QueryEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// The amplifier's report of its current preset.
class CurrentPresetRequestedEvent : public EventNode<CurrentPresetRequestedEvent, QueryEvent> {
public:
    CurrentPresetRequestedEvent(interface::AmpIndex slot, bool dirty, std::string presetData)
        : slot(slot)
        , dirty(dirty)
        , presetData(std::move(presetData))
    {
    }

    /// The slot it was loaded from; -1 when the report names none.
    interface::AmpIndex slot;
    bool dirty = false;
    /// One preset JSON document.
    std::string presetData;
};

} // namespace qoru::vael::events
