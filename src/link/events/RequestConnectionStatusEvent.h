// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Ask the amplifier whether it is talking.
class RequestConnectionStatusEvent : public EventNode<RequestConnectionStatusEvent, QueryEvent> {
public:
    RequestConnectionStatusEvent() { }
};

} // namespace qoru::vael::events
