// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

namespace qoru::vael::events {

/// The amplifier's report of the slot it displays.
class CurrentDisplayedPresetEvent : public EventNode<CurrentDisplayedPresetEvent, SlotIndexEvent> {
public:
    explicit CurrentDisplayedPresetEvent(interface::AmpIndex slot)
        : EventNode<CurrentDisplayedPresetEvent, SlotIndexEvent>(slot)
    {
    }
};

} // namespace qoru::vael::events
