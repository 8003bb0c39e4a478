// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Replace the amplifier's current preset with a preset document.
class CurrentPresetSetEvent : public EventNode<CurrentPresetSetEvent, CommandEvent> {
public:
    explicit CurrentPresetSetEvent(std::string presetData)
        : presetData(std::move(presetData))
    {
    }

    /// One preset JSON document.
    std::string presetData;
};

} // namespace qoru::vael::events
