// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Insert a node with a unit before a node.
class InsertBeforeNodeEvent : public EventNode<InsertBeforeNodeEvent, NodeEvent> {
public:
    InsertBeforeNodeEvent(std::string nodeId, std::string talsenId)
        : EventNode<InsertBeforeNodeEvent, NodeEvent>(std::move(nodeId), std::move(talsenId))
    {
    }
};

} // namespace qoru::vael::events
