// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/ModelEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Capture a marker that a later RestoreMarkerEvent returns to.
class CaptureMarkerEvent : public EventNode<CaptureMarkerEvent, ModelEvent> {
public:
    explicit CaptureMarkerEvent(std::string label)
        : label(std::move(label))
    {
    }

    std::string label;
};

} // namespace qoru::vael::events
