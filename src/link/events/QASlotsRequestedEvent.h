// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/QueryEvent.h"

#include <utility>
#include <vector>

namespace qoru::vael::events {

/// The amplifier's report of its quick-access slots, in position order.
class QASlotsRequestedEvent : public EventNode<QASlotsRequestedEvent, QueryEvent> {
public:
    explicit QASlotsRequestedEvent(std::vector<interface::AmpIndex> slots)
        : slots(std::move(slots))
    {
    }

    std::vector<interface::AmpIndex> slots;
};

} // namespace qoru::vael::events
