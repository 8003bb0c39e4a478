// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/TwoSlotIndexEvent.h"

namespace qoru::vael::events {

/// Swap the presets of two slots, or the amplifier's report of it.
class SwapPresetEvent : public EventNode<SwapPresetEvent, TwoSlotIndexEvent> {
public:
    SwapPresetEvent(interface::AmpIndex firstSlot, interface::AmpIndex secondSlot)
        : EventNode<SwapPresetEvent, TwoSlotIndexEvent>(firstSlot, secondSlot)
    {
    }
};

} // namespace qoru::vael::events
