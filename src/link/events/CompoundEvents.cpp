// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/events/CompoundEvents.h"

#include <stdexcept>
#include <utility>

namespace qoru::vael::events {

void CompoundEvents::addEvent(EventPtr event)
{
    // A null member would be dereferenced by whoever applies the batch.
    if (!event)
        throw std::invalid_argument("CompoundEvents::addEvent null event");
    events.push_back(std::move(event));
}

} // namespace qoru::vael::events
