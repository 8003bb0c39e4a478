// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

#include <utility>

namespace qoru::vael::events {

/// Base of the amplifier's answers that carry one value. Each of the three instances used here
/// (bool, float, std::string) is a class of its own in the event tree.
template <typename T> class RequestValueEvent : public EventNode<RequestValueEvent<T>, QueryEvent> {
public:
    explicit RequestValueEvent(T value)
        : value(std::move(value))
    {
    }

    T value;
};

} // namespace qoru::vael::events
