// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/ModelEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Record the edits of one user action as one undo step.
class UserActionCompleteEvent : public EventNode<UserActionCompleteEvent, ModelEvent> {
public:
    explicit UserActionCompleteEvent(std::string label)
        : label(std::move(label))
    {
    }

    std::string label;
};

} // namespace qoru::vael::events
