// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/ModelEvent.h"

namespace qoru::vael::events {

/// Undo the last recorded edit.
class UndoEvent : public EventNode<UndoEvent, ModelEvent> {
public:
    UndoEvent() { }
};

} // namespace qoru::vael::events
