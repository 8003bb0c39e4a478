// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Save the current preset into a slot under a name, or the amplifier's report of it.
class SaveCurrentPresetToEvent : public EventNode<SaveCurrentPresetToEvent, SlotIndexEvent> {
public:
    SaveCurrentPresetToEvent(interface::AmpIndex slot, std::string name)
        : EventNode<SaveCurrentPresetToEvent, SlotIndexEvent>(slot)
        , name(std::move(name))
    {
    }

    /// The 16-character amplifier form of the name.
    std::string name;
};

} // namespace qoru::vael::events
