// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

namespace qoru::vael::events {

/// Load the preset of a slot, or the amplifier's report of its loaded slot.
class LoadPresetEvent : public EventNode<LoadPresetEvent, SlotIndexEvent> {
public:
    explicit LoadPresetEvent(interface::AmpIndex slot)
        : EventNode<LoadPresetEvent, SlotIndexEvent>(slot)
    {
    }
};

} // namespace qoru::vael::events
