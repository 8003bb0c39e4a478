// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/TwoSlotIndexEvent.h"

namespace qoru::vael::events {

/// Move the preset of firstSlot to secondSlot, or the amplifier's report of it.
class ShiftPresetEvent : public EventNode<ShiftPresetEvent, TwoSlotIndexEvent> {
public:
    ShiftPresetEvent(interface::AmpIndex firstSlot, interface::AmpIndex secondSlot)
        : EventNode<ShiftPresetEvent, TwoSlotIndexEvent>(firstSlot, secondSlot)
    {
    }
};

} // namespace qoru::vael::events
