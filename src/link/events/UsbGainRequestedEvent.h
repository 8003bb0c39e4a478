// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/RequestValueEvent.h"

namespace qoru::vael::events {

/// The amplifier's report of its USB audio gain (`value` in dB).
class UsbGainRequestedEvent : public EventNode<UsbGainRequestedEvent, RequestValueEvent<float>> {
public:
    explicit UsbGainRequestedEvent(float value)
        : EventNode<UsbGainRequestedEvent, RequestValueEvent<float>>(value)
    {
    }
};

} // namespace qoru::vael::events
