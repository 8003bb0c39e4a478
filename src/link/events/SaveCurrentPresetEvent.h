// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

namespace qoru::vael::events {

/// Save the current preset into its slot (the slot is not sent).
class SaveCurrentPresetEvent : public EventNode<SaveCurrentPresetEvent, SlotIndexEvent> {
public:
    explicit SaveCurrentPresetEvent(interface::AmpIndex slot)
        : EventNode<SaveCurrentPresetEvent, SlotIndexEvent>(slot)
    {
    }
};

} // namespace qoru::vael::events
