// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/QueryEvent.h"

namespace qoru::vael::events {

/// Whether the current preset has unsaved edits.
///
/// Discardable: an audition in the same acknowledgement batch makes it stale.
class PresetEditedStatusEvent : public EventNode<PresetEditedStatusEvent, QueryEvent> {
public:
    explicit PresetEditedStatusEvent(bool edited)
        : edited(edited)
    {
        discardable = true;
    }

    bool edited = false;
};

} // namespace qoru::vael::events
