// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/IMessageTransport.h"

namespace qoru::vael::messaging {

/// The transport of a VX device facade: forwards every call to the process-wide link
/// (VXMessageManagerWrapper::instance().vx()). No state of its own, so any number may exist and all
/// reach the same link; thread safety is the link's own (its two locks).
class MessageTransportVX : public IMessageTransport {
public:
    bool isDeviceConnected() override;
    void sendMessage(std::unique_ptr<TalsenMessageVX> message) override;
    void pollDevice() override;
    void processMessages() override;
    bool isMessageWaiting() override;
    std::unique_ptr<TalsenMessageVX> receiveMessage() override;
    bool trySendMessage(std::unique_ptr<TalsenMessageVX> message) override;
    bool writeMessage(std::unique_ptr<TalsenMessageVX> message) override;
    LinkInput awaitInput(std::chrono::milliseconds longest) override;
    void serviceMessages() override;
};

} // namespace qoru::vael::messaging
