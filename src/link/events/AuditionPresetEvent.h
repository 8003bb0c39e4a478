// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/CommandEvent.h"

#include <string>
#include <utility>

namespace qoru::vael::events {

/// Audition a preset document on the amplifier, or the amplifier's answer to it.
///
/// An audition supersedes the preset-edited reports batched with it.
class AuditionPresetEvent : public EventNode<AuditionPresetEvent, CommandEvent> {
public:
    explicit AuditionPresetEvent(std::string presetData)
        : presetData(std::move(presetData))
    {
        supersedesDiscardable = true;
    }

    /// One preset JSON document.
    std::string presetData;
};

} // namespace qoru::vael::events
