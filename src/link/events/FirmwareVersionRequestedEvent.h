// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/RequestValueEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// The amplifier's report of its firmware version (`value`, dotted text).
class FirmwareVersionRequestedEvent
    : public EventNode<FirmwareVersionRequestedEvent, RequestValueEvent<std::string>> {
public:
    explicit FirmwareVersionRequestedEvent(std::string value)
        : EventNode<FirmwareVersionRequestedEvent, RequestValueEvent<std::string>>(std::move(value))
    {
    }
};

} // namespace qoru::vael::events
