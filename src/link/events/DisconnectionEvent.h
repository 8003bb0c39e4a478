// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// The amplifier was disconnected; goes straight to the device model.
class DisconnectionEvent : public EventNode<DisconnectionEvent, CommandEvent> {
public:
    DisconnectionEvent() { }
};

} // namespace qoru::vael::events
