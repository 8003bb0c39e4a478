// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/ParamEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// A parameter change with its value, to the amplifier or from it. The instances for float, int,
/// std::string and bool are classes of their own in the event tree; the value travels in the wire
/// member of the same type.
template <typename T> class ParamTypeEvent : public EventNode<ParamTypeEvent<T>, ParamEvent> {
public:
    ParamTypeEvent(std::string nodeId, std::string parameterId, T value, bool fromAmp = false)
        : EventNode<ParamTypeEvent<T>, ParamEvent>(std::move(nodeId), std::move(parameterId), fromAmp)
        , value(std::move(value))
    {
    }

    T value;
};

} // namespace qoru::vael::events
