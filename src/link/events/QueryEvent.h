// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"

namespace qoru::vael::events {

/// Base of the questions to the amplifier and of its answers.
class QueryEvent : public EventNode<QueryEvent> {
public:
    QueryEvent() { }
};

} // namespace qoru::vael::events
