// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// Turn the front-panel encoder by one step.
class IndexEncoderEvent : public EventNode<IndexEncoderEvent, CommandEvent> {
public:
    explicit IndexEncoderEvent(bool up)
        : up(up)
    {
    }

    bool up = false;
};

} // namespace qoru::vael::events
