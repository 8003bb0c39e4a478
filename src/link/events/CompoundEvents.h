// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"

#include <vector>

namespace qoru::vael::events {

/// The acknowledgements of one command, in arrival order, ending with the last one. The consumer
/// applies the members in vector order; destroying the batch destroys the members it still owns.
class CompoundEvents : public EventNode<CompoundEvents> {
public:
    CompoundEvents() = default;

    /// Takes `event` over and appends it. Throws std::invalid_argument for a null event.
    void addEvent(EventPtr event);

    std::vector<EventPtr> events;
};

} // namespace qoru::vael::events
