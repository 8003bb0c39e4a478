// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/RequestValueEvent.h"

namespace qoru::vael::events {

/// The amplifier's report whether it is auditioning.
class AuditionStatusRequestedEvent : public EventNode<AuditionStatusRequestedEvent, RequestValueEvent<bool>> {
public:
    explicit AuditionStatusRequestedEvent(bool value)
        : EventNode<AuditionStatusRequestedEvent, RequestValueEvent<bool>>(value)
    {
    }
};

} // namespace qoru::vael::events
