// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Ask the amplifier for its quick-access slots.
class RequestQASlotsEvent : public EventNode<RequestQASlotsEvent, QueryEvent> {
public:
    RequestQASlotsEvent() { }
};

} // namespace qoru::vael::events
