// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// Base of the events about one preset slot.
class SlotIndexEvent : public EventNode<SlotIndexEvent, CommandEvent> {
public:
    explicit SlotIndexEvent(interface::AmpIndex slot)
        : slot(slot)
    {
    }

    interface::AmpIndex slot;
};

} // namespace qoru::vael::events
