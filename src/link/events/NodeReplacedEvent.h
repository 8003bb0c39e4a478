// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// A node was replaced: `nodeId` is the old node, `newNodeId` the node in its place (equal to
/// `nodeId` when the amplifier reports it), `talsenId` the unit of the new node.
class NodeReplacedEvent : public EventNode<NodeReplacedEvent, NodeEvent> {
public:
    NodeReplacedEvent(std::string nodeId, std::string newNodeId, std::string talsenId)
        : EventNode<NodeReplacedEvent, NodeEvent>(std::move(nodeId), std::move(talsenId))
        , newNodeId(std::move(newNodeId))
    {
    }

    std::string newNodeId;
};

} // namespace qoru::vael::events
