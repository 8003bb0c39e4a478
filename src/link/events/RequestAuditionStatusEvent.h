// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Ask the amplifier whether it is auditioning.
class RequestAuditionStatusEvent : public EventNode<RequestAuditionStatusEvent, QueryEvent> {
public:
    RequestAuditionStatusEvent() { }
};

} // namespace qoru::vael::events
