// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// A node `newNodeId` with unit `talsenId` was inserted before `nodeId`.
class NodeInsertedBeforeEvent : public EventNode<NodeInsertedBeforeEvent, NodeEvent> {
public:
    NodeInsertedBeforeEvent(std::string nodeId, std::string newNodeId, std::string talsenId)
        : EventNode<NodeInsertedBeforeEvent, NodeEvent>(std::move(nodeId), std::move(talsenId))
        , newNodeId(std::move(newNodeId))
    {
    }

    std::string newNodeId;
};

} // namespace qoru::vael::events
