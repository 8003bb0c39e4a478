// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/RequestValueEvent.h"

namespace qoru::vael::events {

/// The amplifier's report whether it is talking.
class ConnectionStatusRequestedEvent
    : public EventNode<ConnectionStatusRequestedEvent, RequestValueEvent<bool>> {
public:
    explicit ConnectionStatusRequestedEvent(bool value)
        : EventNode<ConnectionStatusRequestedEvent, RequestValueEvent<bool>>(value)
    {
    }
};

} // namespace qoru::vael::events
