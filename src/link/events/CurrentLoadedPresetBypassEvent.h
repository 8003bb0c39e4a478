// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/SlotIndexEvent.h"

#include <utility>
#include <vector>

namespace qoru::vael::events {

/// The amplifier's report of its loaded slot with the bypass state of each node.
class CurrentLoadedPresetBypassEvent : public EventNode<CurrentLoadedPresetBypassEvent, SlotIndexEvent> {
public:
    CurrentLoadedPresetBypassEvent(interface::AmpIndex slot, std::vector<bool> bypassStatus)
        : EventNode<CurrentLoadedPresetBypassEvent, SlotIndexEvent>(slot)
        , bypassStatus(std::move(bypassStatus))
    {
    }

    std::vector<bool> bypassStatus;
};

} // namespace qoru::vael::events
