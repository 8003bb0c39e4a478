// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Base of the parameter events: one parameter of one node.
class ParamEvent : public EventNode<ParamEvent> {
public:
    ParamEvent(std::string nodeId, std::string parameterId, bool fromAmp)
        : fromAmp(fromAmp)
        , nodeId(std::move(nodeId))
        , parameterId(std::move(parameterId))
    {
    }

    /// True only for the amplifier's report of a change made on the amplifier itself.
    bool fromAmp = false;
    std::string nodeId;
    std::string parameterId;
};

} // namespace qoru::vael::events
