// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Ask the amplifier for its firmware version.
class RequestFirmwareVersionEvent : public EventNode<RequestFirmwareVersionEvent, QueryEvent> {
public:
    RequestFirmwareVersionEvent() { }
};

} // namespace qoru::vael::events
