// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

namespace qoru::vael::events {

/// Clear a slot, or the amplifier's report of it.
class ClearPresetEvent : public EventNode<ClearPresetEvent, SlotIndexEvent> {
public:
    ClearPresetEvent(interface::AmpIndex slot, bool isLoadPreset)
        : EventNode<ClearPresetEvent, SlotIndexEvent>(slot)
        , isLoadPreset(isLoadPreset)
    {
    }

    /// The cleared slot becomes the current preset.
    bool isLoadPreset = false;
};

} // namespace qoru::vael::events
