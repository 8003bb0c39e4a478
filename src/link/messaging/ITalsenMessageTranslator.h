// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/events/Event.h"

#include <memory>

namespace qoru::vael::messaging {

/// Translation between the editor's events and the amplifier's wire messages of type Message.
/// Implementations keep no mutable state: the command thread and the receive thread may call them
/// at the same time.
template <typename Message> class ITalsenMessageTranslator {
public:
    virtual ~ITalsenMessageTranslator() = default;

    /// Whether a message of kind `receivedKind`, arriving as the last acknowledgement, may end the
    /// command that a message of kind `sentKind` started. Kinds are envelope field numbers.
    virtual bool isValidAck(int sentKind, int receivedKind) const = 0;

    /// The message that commands or asks what `event` says; empty when the event's class has no
    /// message (callers then send nothing). Reads the event and leaves it with the caller.
    virtual std::unique_ptr<Message> eventToTalsenMessage(const events::EventRoot* event) const = 0;

    /// The event for a message the amplifier sent; empty when the message yields none. Takes the
    /// message and destroys it.
    virtual events::EventPtr talsenMessageToEvent(std::unique_ptr<Message> message) const = 0;
};

} // namespace qoru::vael::messaging
