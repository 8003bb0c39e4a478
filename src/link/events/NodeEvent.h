// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Base of the events about one node of the current preset.
class NodeEvent : public EventNode<NodeEvent, CommandEvent> {
public:
    explicit NodeEvent(std::string nodeId, std::string talsenId = {})
        : nodeId(std::move(nodeId))
        , talsenId(std::move(talsenId))
    {
    }

    std::string nodeId;
    /// The DSP unit id; empty when the event names no unit.
    std::string talsenId;
};

} // namespace qoru::vael::events
