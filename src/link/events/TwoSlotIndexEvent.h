// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// Base of the events about two preset slots.
class TwoSlotIndexEvent : public EventNode<TwoSlotIndexEvent, CommandEvent> {
public:
    TwoSlotIndexEvent(interface::AmpIndex firstSlot, interface::AmpIndex secondSlot)
        : firstSlot(firstSlot)
        , secondSlot(secondSlot)
    {
    }

    interface::AmpIndex firstSlot;
    interface::AmpIndex secondSlot;
};

} // namespace qoru::vael::events
