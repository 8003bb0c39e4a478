// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"

namespace qoru::vael::events {

/// Base of the requests that only the device model handles.
class ModelEvent : public EventNode<ModelEvent> {
public:
    ModelEvent() { }
};

} // namespace qoru::vael::events
