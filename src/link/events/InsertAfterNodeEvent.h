// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Insert a node with a unit after a node.
class InsertAfterNodeEvent : public EventNode<InsertAfterNodeEvent, NodeEvent> {
public:
    InsertAfterNodeEvent(std::string nodeId, std::string talsenId)
        : EventNode<InsertAfterNodeEvent, NodeEvent>(std::move(nodeId), std::move(talsenId))
    {
    }
};

} // namespace qoru::vael::events
