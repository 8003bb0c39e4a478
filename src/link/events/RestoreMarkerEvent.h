// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/ModelEvent.h"

namespace qoru::vael::events {

/// Return to the captured marker.
class RestoreMarkerEvent : public EventNode<RestoreMarkerEvent, ModelEvent> {
public:
    RestoreMarkerEvent() { }
};

} // namespace qoru::vael::events
