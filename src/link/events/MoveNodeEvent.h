// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/NodeEvent.h"

#include <cstdint>

namespace qoru::vael::events {

/// Move a node from one position of the chain to another; names no node.
class MoveNodeEvent : public EventNode<MoveNodeEvent, NodeEvent> {
public:
    MoveNodeEvent(std::uint32_t fromIndex, std::uint32_t toIndex)
        : EventNode<MoveNodeEvent, NodeEvent>(kNullIdentifier)
        , fromIndex(fromIndex)
        , toIndex(toIndex)
    {
    }

    std::uint32_t fromIndex = 0;
    std::uint32_t toIndex = 0;
};

} // namespace qoru::vael::events
