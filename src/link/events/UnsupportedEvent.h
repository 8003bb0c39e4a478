// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/UnsupportedErrorType.h"
#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// The amplifier refused a message, or sent one the editor does not support.
class UnsupportedEvent : public EventNode<UnsupportedEvent, CommandEvent> {
public:
    explicit UnsupportedEvent(interface::UnsupportedErrorType errorType)
        : errorType(errorType)
    {
    }

    interface::UnsupportedErrorType errorType;
};

} // namespace qoru::vael::events
