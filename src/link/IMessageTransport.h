// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/LinkInput.h"

#include <chrono>
#include <memory>

class TalsenMessageVX;

namespace qoru::vael::messaging {

/// How a device facade and its event handler reach the amplifier. The command thread calls
/// isDeviceConnected and sendMessage (or trySendMessage, or writeMessage); the receive thread calls
/// everything else. Implementations serialise the calls themselves.
class IMessageTransport {
public:
    virtual ~IMessageTransport() = default;

    virtual bool isDeviceConnected() = 0;
    /// Consumes `message` and queues it; a refusal is logged but not reported (see trySendMessage).
    virtual void sendMessage(std::unique_ptr<TalsenMessageVX> message) = 0;
    virtual void pollDevice() = 0;
    virtual void processMessages() = 0;
    virtual bool isMessageWaiting() = 0;
    /// The next received envelope (owned by the caller), or null.
    virtual std::unique_ptr<TalsenMessageVX> receiveMessage() = 0;

    /// sendMessage that tells the caller whether the message was queued (false: refused and gone).
    virtual bool trySendMessage(std::unique_ptr<TalsenMessageVX> message) = 0;

    /// Writes every chunk of `message` now, on the calling thread, without waiting for the receive
    /// thread; false when refused (the message is gone). See VXMessageManager::writeMessage.
    virtual bool writeMessage(std::unique_ptr<TalsenMessageVX> message) = 0;
    /// Blocks for input reports at most `longest` (less when the heartbeat falls due sooner); see
    /// VXMessageManager::awaitInput.
    virtual LinkInput awaitInput(std::chrono::milliseconds longest) = 0;
    /// The send step after a wait (heartbeat, an unfinished message) and the reassembly of what
    /// arrived; see VXMessageManager::serviceMessages.
    virtual void serviceMessages() = 0;
};

} // namespace qoru::vael::messaging
