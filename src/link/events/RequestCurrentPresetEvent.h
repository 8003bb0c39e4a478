// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Ask the amplifier for its current preset.
class RequestCurrentPresetEvent : public EventNode<RequestCurrentPresetEvent, QueryEvent> {
public:
    RequestCurrentPresetEvent() { }
};

} // namespace qoru::vael::events
