// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Empty a node (the translator sends it as a replacement by the pass-through unit).
class DeleteNodeEvent : public EventNode<DeleteNodeEvent, NodeEvent> {
public:
    explicit DeleteNodeEvent(std::string nodeId)
        : EventNode<DeleteNodeEvent, NodeEvent>(std::move(nodeId))
    {
    }
};

} // namespace qoru::vael::events
