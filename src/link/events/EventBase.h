// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::events {

/// The data every event carries besides its type id. Events are created with `new` by their sender,
/// owned by exactly one holder at a time (a queue, a handler, a CompoundEvents) and destroyed by the
/// last one through the virtual destructor; they never leave the process.
class EventBase {
public:
    virtual ~EventBase() = default;

    /// May be dropped from an acknowledgement batch that also holds a superseding event.
    bool discardable = false;
    /// A batch holding this event (or ended by it) loses its discardable events.
    bool supersedesDiscardable = false;
    /// Translated from a message the amplifier sent on its own initiative; set by the receiving
    /// side just before the event is forwarded to the device model.
    bool unsolicited = false;

protected:
    EventBase() = default;
    EventBase(const EventBase&) = default;
    EventBase& operator=(const EventBase&) = default;
};

} // namespace qoru::vael::events
