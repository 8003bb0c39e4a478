// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Ask the amplifier for the preset in one slot.
class RequestPresetEvent : public EventNode<RequestPresetEvent, QueryEvent> {
public:
    explicit RequestPresetEvent(interface::AmpIndex slot)
        : slot(slot)
    {
    }

    interface::AmpIndex slot;
};

} // namespace qoru::vael::events
