// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// A loopback test message from the amplifier.
class LoopbackEvent : public EventNode<LoopbackEvent, CommandEvent> {
public:
    explicit LoopbackEvent(std::string data)
        : data(std::move(data))
    {
    }

    std::string data;
};

} // namespace qoru::vael::events
