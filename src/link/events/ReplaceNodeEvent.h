// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Replace the unit of a node.
class ReplaceNodeEvent : public EventNode<ReplaceNodeEvent, NodeEvent> {
public:
    ReplaceNodeEvent(std::string nodeId, std::string talsenId)
        : EventNode<ReplaceNodeEvent, NodeEvent>(std::move(nodeId), std::move(talsenId))
    {
    }
};

} // namespace qoru::vael::events
