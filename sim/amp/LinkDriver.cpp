// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/LinkDriver.h"

#include "link/events/Events.h"

namespace qoru::sim {

namespace {

using namespace qoru::vael::events;
using Type = qoru::vael::interface::ModalState::Type;
using Clock = std::chrono::steady_clock;

} // namespace

// Runs the command and answer cycle over one link on the caller's thread. An exchange sends a
// message, then repeats service passes until the matching last acknowledgement or the deadline;
// listening uses the same passes without sending. Both turn what arrives into events through the
// one translator. The device must be opened first, and the destructor closes it if it is still
// open.
LinkDriver::LinkDriver(std::chrono::milliseconds ackTimeout)
    : ackTimeout_(ackTimeout)
{
}

LinkDriver::~LinkDriver()
{
    close();
}

bool LinkDriver::open(std::uint16_t productId)
{
    VXDeviceInfo info;
    info.productId = productId;
    return link_.openDevice(info);
}

void LinkDriver::close()
{
    if (link_.isDeviceOpen())
        link_.closeDevice();
}

LinkDriver::Result LinkDriver::exchange(const EventRoot& event)
{
    auto message = translator_.eventToTalsenMessage(&event);
    if (!message)
        return {};
    return exchange(std::move(message));
}

LinkDriver::Result LinkDriver::exchange(std::unique_ptr<TalsenMessageVX> message)
{
    Result result;
    // Read now, because the message is moved away on the next line and the acknowledgement check
    // still needs its kind.
    result.sentKind = static_cast<int>(message->type_case());
    result.sent = link_.encodeAndSend(std::move(message));
    if (!result.sent)
        return result;
    const auto deadline = Clock::now() + ackTimeout_;
    // A pass without a message leads straight to the next, with no sleep here; the deadline is
    // checked only between passes.
    while (Clock::now() < deadline) {
        auto received = pass();
        if (!received)
            continue;
        const ResponseType responseType = received->responsetype();
        const int kind = static_cast<int>(received->type_case());
        result.received.push_back(translate(std::move(received)));
        // Other messages, even a last acknowledgement for another command, stay in the result and
        // the wait goes on. Stopping here keeps the accepted one last, where ack() looks for it.
        if (responseType == IS_LAST_ACK && translator_.isValidAck(result.sentKind, kind)) {
            result.acknowledged = true;
            break;
        }
    }
    return result;
}

std::vector<LinkDriver::Received> LinkDriver::listen(
    std::chrono::milliseconds duration, std::size_t stopAfter)
{
    std::vector<Received> received;
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline && received.size() < stopAfter)
        if (auto message = pass())
            received.push_back(translate(std::move(message)));
    return received;
}

std::vector<EventPtr> LinkDriver::synchronisation(int slots)
{
    std::vector<EventPtr> events;
    events.push_back(std::make_unique<ModalStatusEvent>(true, Type::SyncBegin));
    events.push_back(std::make_unique<RequestFirmwareVersionEvent>());
    // With 60 slots this asks for 0 to 59, giving 68 events in all: two before the presets and six
    // after.
    for (int slot = 0; slot < slots; ++slot)
        events.push_back(std::make_unique<RequestPresetEvent>(slot));
    events.push_back(std::make_unique<RequestCurrentPresetEvent>());
    events.push_back(std::make_unique<RequestAuditionStatusEvent>());
    events.push_back(std::make_unique<RequestUsbGainEvent>());
    events.push_back(std::make_unique<RequestQASlotsEvent>());
    events.push_back(std::make_unique<RequestConnectionStatusEvent>());
    events.push_back(std::make_unique<ModalStatusEvent>(false, Type::SyncEnd));
    return events;
}

std::unique_ptr<TalsenMessageVX> LinkDriver::pass()
{
    // A closed device looks like silence, so a caller loops until its deadline.
    if (!link_.isDeviceOpen())
        return nullptr;
    link_.pollHIDDevice();
    link_.processMessages();
    if (!link_.isMsgWaiting())
        return nullptr;
    return link_.retrieveDecodedMessage();
}

LinkDriver::Received LinkDriver::translate(std::unique_ptr<TalsenMessageVX> message)
{
    Received received;
    // Both fields are taken first, since the translator takes over the message.
    received.responseType = message->responsetype();
    received.kind = static_cast<int>(message->type_case());
    received.event = translator_.talsenMessageToEvent(std::move(message));
    return received;
}

} // namespace qoru::sim
