// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// A node `newNodeId` with unit `talsenId` was inserted after `nodeId`.
class NodeInsertedAfterEvent : public EventNode<NodeInsertedAfterEvent, NodeEvent> {
public:
    NodeInsertedAfterEvent(std::string nodeId, std::string newNodeId, std::string talsenId)
        : EventNode<NodeInsertedAfterEvent, NodeEvent>(std::move(nodeId), std::move(talsenId))
        , newNodeId(std::move(newNodeId))
    {
    }

    std::string newNodeId;
};

} // namespace qoru::vael::events
