// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Ask the amplifier for its USB audio gain.
class RequestUsbGainEvent : public EventNode<RequestUsbGainEvent, QueryEvent> {
public:
    RequestUsbGainEvent() { }
};

} // namespace qoru::vael::events
