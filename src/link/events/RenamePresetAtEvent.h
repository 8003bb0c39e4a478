// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Rename the preset in a slot.
class RenamePresetAtEvent : public EventNode<RenamePresetAtEvent, SlotIndexEvent> {
public:
    RenamePresetAtEvent(interface::AmpIndex slot, std::string name)
        : EventNode<RenamePresetAtEvent, SlotIndexEvent>(slot)
        , name(std::move(name))
    {
    }

    /// The 16-character amplifier form of the name.
    std::string name;
};

} // namespace qoru::vael::events
