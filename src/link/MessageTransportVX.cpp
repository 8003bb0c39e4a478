// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/MessageTransportVX.h"

#include "link/VXMessageManagerWrapper.h"

#include "TalsenMessageVX.pb.h"

namespace qoru::vael::messaging {

namespace {
// Forwards each transport call to the one process-wide link, looked up through the wrapper on
// every call rather than stored, so a transport object holds nothing that could go stale. Outgoing
// envelopes are moved into the link, so the caller has given them up whether or not the link
// accepts them. Received envelopes come back as owned pointers.
qoru::VXMessageManager& link()
{
    return VXMessageManagerWrapper::instance().vx();
}
} // namespace

bool MessageTransportVX::isDeviceConnected()
{
    return link().isDeviceOpen();
}

void MessageTransportVX::sendMessage(std::unique_ptr<TalsenMessageVX> message)
{
    // The link logs a refusal; the command's acknowledgement time-out takes it from there.
    (void)link().encodeAndSend(std::move(message));
}

// Makes the same link call as sendMessage, but passes the result on.
bool MessageTransportVX::trySendMessage(std::unique_ptr<TalsenMessageVX> message)
{
    return link().encodeAndSend(std::move(message));
}

bool MessageTransportVX::writeMessage(std::unique_ptr<TalsenMessageVX> message)
{
    return link().writeMessage(std::move(message));
}

LinkInput MessageTransportVX::awaitInput(std::chrono::milliseconds longest)
{
    return link().awaitInput(longest);
}

void MessageTransportVX::serviceMessages()
{
    link().serviceMessages();
}

void MessageTransportVX::pollDevice()
{
    link().pollHIDDevice();
}

void MessageTransportVX::processMessages()
{
    link().processMessages();
}

bool MessageTransportVX::isMessageWaiting()
{
    return link().isMsgWaiting();
}

std::unique_ptr<TalsenMessageVX> MessageTransportVX::receiveMessage()
{
    return link().retrieveDecodedMessage();
}

} // namespace qoru::vael::messaging
