// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/ModelEvent.h"

namespace qoru::vael::events {

/// Redo the last undone edit.
class RedoEvent : public EventNode<RedoEvent, ModelEvent> {
public:
    RedoEvent() { }
};

} // namespace qoru::vael::events
