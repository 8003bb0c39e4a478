// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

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
    /// Who queued a command, for a sender that must tell the amplifier's answers to its own commands
    /// from those to other senders' commands; 0 for nobody in particular. The session copies a
    /// command's origin onto the last acknowledgement that answers it.
    std::uint64_t origin = 0;

protected:
    EventBase() = default;
    EventBase(const EventBase&) = default;
    EventBase& operator=(const EventBase&) = default;
};

} // namespace qoru::vael::events
