// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"

namespace qoru::vael::events {

/// Base of the commands to the amplifier and of the amplifier's answers to them.
class CommandEvent : public EventNode<CommandEvent> {
public:
    CommandEvent() { }
};

} // namespace qoru::vael::events
