// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/AmpIndex.h"
#include "link/events/CommandEvent.h"

#include <utility>
#include <vector>

namespace qoru::vael::events {

/// Set the quick-access footswitch slots, in position order.
class QASlotsEvent : public EventNode<QASlotsEvent, CommandEvent> {
public:
    explicit QASlotsEvent(std::vector<interface::AmpIndex> slots)
        : slots(std::move(slots))
    {
    }

    std::vector<interface::AmpIndex> slots;
};

} // namespace qoru::vael::events
