// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// Leave auditioning, or the amplifier's answer to it.
class ExitAuditioningEvent : public EventNode<ExitAuditioningEvent, CommandEvent> {
public:
    ExitAuditioningEvent() { }
};

} // namespace qoru::vael::events
