// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class TalsenMessageVX;

namespace qoru::vael::messaging {

/// How a device facade and its event handler reach the amplifier. The command thread calls
/// isDeviceConnected and sendMessage (or trySendMessage); the receive thread calls everything else.
/// Implementations serialise the calls themselves.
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
};

} // namespace qoru::vael::messaging
