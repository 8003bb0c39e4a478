// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/TalsenMessageVXHelper.h"
#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// A front-panel button event for the amplifier. Mapped to the wire, but nothing in the editor
/// creates one.
class IndexButtonEvent : public EventNode<IndexButtonEvent, CommandEvent> {
public:
    IndexButtonEvent(TalsenMessageVXHelper::ButtonIndex index, IndexButton::Event event)
        : index(index)
        , event(event)
    {
    }

    TalsenMessageVXHelper::ButtonIndex index;
    IndexButton::Event event;
};

} // namespace qoru::vael::events
