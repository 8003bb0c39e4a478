// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

namespace qoru::vael::events {

/// Set the USB audio gain.
class UsbGainEvent : public EventNode<UsbGainEvent, CommandEvent> {
public:
    explicit UsbGainEvent(float valueDB)
        : valueDB(valueDB)
    {
    }

    /// Gain in dB.
    float valueDB = 0.0F;
};

} // namespace qoru::vael::events
