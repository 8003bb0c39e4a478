// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/RequestValueEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// The amplifier's report of its product id (`value`).
class ProductIdentificationRequestedEvent
    : public EventNode<ProductIdentificationRequestedEvent, RequestValueEvent<std::string>> {
public:
    explicit ProductIdentificationRequestedEvent(std::string value)
        : EventNode<ProductIdentificationRequestedEvent, RequestValueEvent<std::string>>(std::move(value))
    {
    }
};

} // namespace qoru::vael::events
