// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/VaelDeviceBaseEventHandler.h"

#include "base/LogEscape.h"
#include "link/events/CompoundEvents.h"
#include "link/events/CurrentPresetRequestedEvent.h"
#include "link/events/InsertAfterNodeEvent.h"
#include "link/events/InsertBeforeNodeEvent.h"
#include "link/events/NodeInsertedAfterEvent.h"
#include "link/events/NodeInsertedBeforeEvent.h"
#include "link/events/NodeReplacedEvent.h"
#include "link/events/PresetEditedStatusEvent.h"
#include "link/events/PresetRequestedEvent.h"
#include "link/events/ReplaceNodeEvent.h"
#include "model/VaelDeviceModelObservable.h"

#include "TalsenMessageVX.pb.h"

#include <spdlog/spdlog.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

namespace qoru::vael::interface {

namespace {

std::string typeName(const events::EventRoot& event)
{
    const char* mangled = typeid(event).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

// Runs one step of a thread loop; whatever it throws is logged, and the loop goes on.
template <typename Step> void guarded(const char* what, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        SPDLOG_ERROR("*** VaelDeviceBaseEventHandler: {} failed: {}", what, log_escape(e.what()));
    } catch (...) {
        SPDLOG_ERROR("*** VaelDeviceBaseEventHandler: {} failed with an unknown exception", what);
    }
}

// The last acknowledgement (alone, or last in its batch) carries the origin of the command it answers.
void markAnswer(events::EventRoot& answer, std::uint64_t origin)
{
    auto* batch = ni::type_cast<events::CompoundEvents>(&answer);
    if (batch && !batch->events.empty())
        batch->events.back()->origin = origin;
    else
        answer.origin = origin;
}

} // namespace

VaelDeviceBaseEventHandler::VaelDeviceBaseEventHandler(
    std::unique_ptr<SessionModelPort> port, std::chrono::milliseconds ackTimeout)
    : modelPort(std::move(port))
    , model(modelPort.get())
    , ackTimeout_(ackTimeout)
{
    VaelDeviceBaseEventHandler::initialize();
}

VaelDeviceBaseEventHandler::~VaelDeviceBaseEventHandler()
{
    VaelDeviceBaseEventHandler::clearQueue();
    shutdown();
}

void VaelDeviceBaseEventHandler::initialize()
{
    if (!model.load())
        return;
    events::EventHandler::initialize();
    stopReceiving = false;
    receiveThread = std::make_unique<std::thread>([this] { receiveQueueWorker(); });
}

void VaelDeviceBaseEventHandler::deinitialize()
{
    model = nullptr;
    if (!receiveThread)
        return;
    if (receiving)
        prepareToClose();
    {
        std::lock_guard lock(receiveMutex);
        stopReceiving = true;
    }
    receiveCondition.notify_all();
    if (receiveThread->joinable())
        receiveThread->join();
    receiveThread.reset();
}

void VaelDeviceBaseEventHandler::shutdown()
{
    deinitialize();
    // A wait for an acknowledgement ends at once; the worker then sees the stop flag.
    closing = true;
    {
        std::lock_guard lock(ackMutex);
    }
    ackCondition.notify_all();
    stopWorker();
}

void VaelDeviceBaseEventHandler::setupMsgTransportAndTranslator(
    const std::shared_ptr<Transport>& newTransport, const std::shared_ptr<Translator>& newTranslator)
{
    if (!newTransport || !newTranslator)
        throw std::runtime_error("VaelDeviceBaseEventHandler::setupMsgTransportAndTranslator nullptrs!");
    {
        std::lock_guard lock(referencesMutex);
        transport = newTransport;
        translator = newTranslator;
    }
    notifyOnConnection();
}

std::shared_ptr<VaelDeviceBaseEventHandler::Transport> VaelDeviceBaseEventHandler::lockTransport() const
{
    std::lock_guard lock(referencesMutex);
    return transport.lock();
}

std::shared_ptr<VaelDeviceBaseEventHandler::Translator> VaelDeviceBaseEventHandler::lockTranslator() const
{
    std::lock_guard lock(referencesMutex);
    return translator.lock();
}

void VaelDeviceBaseEventHandler::notifyOnConnection()
{
    {
        std::lock_guard lock(receiveMutex);
        connectionNotified = true;
    }
    receiveCondition.notify_all();
}

bool VaelDeviceBaseEventHandler::isConnectedToDevice() const
{
    const auto link = lockTransport();
    return link && link->isDeviceConnected();
}

bool VaelDeviceBaseEventHandler::queueCommand(events::EventPtr event)
{
    if (!event)
        throw std::invalid_argument("null items may not be placed in the queue");
    const auto name = typeName(*event);
    const bool queued = queue.push(std::move(event));
    if (!queued)
        SPDLOG_ERROR("*** Command queue full ({} commands waiting): {} dropped.", queueCapacity, name);
    // Wake the worker even after a drop: it is what makes room.
    notifyPending();
    return queued;
}

void VaelDeviceBaseEventHandler::clearQueue()
{
    events::EventHandler::clearQueue();
    ackQueue.clear();
    ackReceived = false;
    lastSentKind = 0;
    // The command in flight is forgotten: its batch is dropped on the next report, and its last
    // acknowledgement, should it still come, finds no command waiting.
    awaitedCommand = 0;
    batching = false;
}

void VaelDeviceBaseEventHandler::toModel(events::EventPtr event)
{
    if (auto* target = model.load())
        target->deliver(std::move(event));
}

// --- Command thread ---

bool VaelDeviceBaseEventHandler::matchEvent(events::EventPtr event)
{
    sentCommand = 0;
    sentOrigin = event ? event->origin : 0;
    const auto messages = lockTranslator();
    const auto link = lockTransport();
    if (!messages || !link)
        return false;
    if (!link->isDeviceConnected())
        return matchForVaelDeviceModel(std::move(event));

    std::unique_ptr<TalsenMessageVX> message;
    try {
        message = messages->eventToTalsenMessage(event.get());
    } catch (const std::exception& e) {
        SPDLOG_DEBUG("*** eventToTalsenMessage refused {}: {}", typeName(*event), log_escape(e.what()));
    }
    if (!message) {
        SPDLOG_ERROR("*** eventToTalsenMessage missing: {}", typeName(*event));
        return false;
    }

    const auto command = ++commandSerial;
    lastSentKind = static_cast<std::int32_t>(message->type_case());
    awaitedCommand = command;
    batching = true;
    sentCommand = command;
    // Written here, on the command thread, so the command does not wait for the receive thread's
    // next pass. A refused message is lost; the wait that follows ends in a time-out, as for a silent
    // amplifier.
    if (!link->writeMessage(std::move(message)))
        SPDLOG_WARN("*** The link refused {}; waiting for an answer that cannot come.", typeName(*event));
    return true;
}

bool VaelDeviceBaseEventHandler::matchForVaelDeviceModel(events::EventPtr event)
{
    if (const auto* replace = ni::type_cast<events::ReplaceNodeEvent>(event.get())) {
        toModel(events::EventPtr(
            new events::NodeReplacedEvent(replace->nodeId, replace->nodeId, replace->talsenId)));
    } else if (const auto* before = ni::type_cast<events::InsertBeforeNodeEvent>(event.get())) {
        toModel(events::EventPtr(
            new events::NodeInsertedBeforeEvent(before->nodeId, before->nodeId, before->talsenId)));
    } else if (const auto* after = ni::type_cast<events::InsertAfterNodeEvent>(event.get())) {
        toModel(events::EventPtr(
            new events::NodeInsertedAfterEvent(after->nodeId, after->nodeId, after->talsenId)));
    } else if (events::isEvent<events::PresetRequestedEvent>(*event)) {
        throw std::runtime_error("PresetRequestedEvent in disconnected state!");
    } else if (events::isEvent<events::CurrentPresetRequestedEvent>(*event)) {
        throw std::runtime_error("CurrentPresetRequestedEvent in disconnected state!");
    } else if (events::isEvent<events::PresetEditedStatusEvent>(*event)) {
        throw std::runtime_error("PresetEditedStatusEvent in disconnected state!");
    } else {
        toModel(std::move(event));
    }
    return true;
}

void VaelDeviceBaseEventHandler::postMatchEvent()
{
    const auto command = std::exchange(sentCommand, 0);
    const auto origin = std::exchange(sentOrigin, 0);
    if (!isConnectedToDevice())
        return;
    if (closing) {
        markClosed();
        return;
    }
    // Nothing went to the amplifier (a command without a message): no answer to wait for.
    if (command == 0)
        return;
    waitForAck(command, origin);
}

void VaelDeviceBaseEventHandler::waitForAck(std::uint64_t command, std::uint64_t origin)
{
    const auto deadline = std::chrono::steady_clock::now() + ackTimeout_;
    for (;;) {
        bool arrived = false;
        {
            std::unique_lock lock(ackMutex);
            arrived = ackCondition.wait_until(lock, deadline, [this] { return ackReceived || closing; });
            ackReceived = false;
        }
        // Forward what answers this command; entries of a command that timed out earlier are stale.
        bool answered = false;
        while (auto entry = ackQueue.pop()) {
            if (entry->command == command) {
                answered = true;
                markAnswer(*entry->event, origin);
                toModel(std::move(entry->event));
            } else {
                SPDLOG_DEBUG("*** Dropped the late acknowledgement of an abandoned command.");
            }
        }
        if (answered)
            return;
        if (closing) {
            markClosed();
            return;
        }
        if (!arrived)
            break;
    }
    // Time-out: the command is given up, so its late reports and acknowledgement must not end up in
    // the next command's batch or end its wait.
    std::uint64_t expected = command;
    awaitedCommand.compare_exchange_strong(expected, 0);
    batching = false;
    publishTimeout();
}

void VaelDeviceBaseEventHandler::publishTimeout()
{
    auto* target = model.load();
    if (!target)
        return;
    auto* streams = &target->streams();
    SPDLOG_WARN("*** No acknowledgement within {} ms.", ackTimeout_.count());
    // Each publication on its own: a subscriber that throws must not cost the other one.
    guarded("publishing IsAmpTalking", [streams] { streams->notifyIsAmpTalking(false); });
    guarded("publishing CommunicationTimeout", [streams] { streams->notifyCommunicationTimeout(true); });
}

// --- Closing ---

void VaelDeviceBaseEventHandler::markClosed()
{
    {
        std::lock_guard lock(closeMutex);
        closed = true;
    }
    closeCondition.notify_all();
}

void VaelDeviceBaseEventHandler::notifyPrepareToClose()
{
    markClosed();
}

void VaelDeviceBaseEventHandler::prepareToClose()
{
    if (closing.exchange(true))
        return;
    if (auto* target = model.load()) {
        auto* streams = &target->streams();
        guarded("publishing AmpDisconnecting", [streams] { streams->notifyAmpDisconnecting(true); });
    }
    {
        std::lock_guard lock(ackMutex);
    }
    ackCondition.notify_all();
    // A receive thread pausing after a read error sees the closing at once.
    {
        std::lock_guard lock(receiveMutex);
    }
    receiveCondition.notify_all();
    if (closed)
        return;
    std::unique_lock lock(closeMutex);
    if (!closeCondition.wait_for(lock, ackTimeout_, [this] { return closed.load(); }))
        SPDLOG_ERROR("Timed out while preparing to close! That's bad.");
}

// --- Receive thread ---

void VaelDeviceBaseEventHandler::receiveQueueWorker()
{
    while (!stopReceiving) {
        if (!isConnectedToDevice()) {
            receiving = false;
            std::unique_lock lock(receiveMutex);
            // Woken by notifyOnConnection (every connection of the manager opens the device first,
            // then notifies) and by deinitialize; the bounded wait only finds, within a second, a
            // device that was opened without a notification, and costs one wake-up a second while
            // no amplifier is there.
            receiveCondition.wait_for(
                lock, noDeviceWait, [this] { return stopReceiving || connectionNotified; });
            connectionNotified = false;
            continue;
        }
        if (stopReceiving)
            return;
        receiving = true;
        bool connected = true;
        while (connected && !stopReceiving)
            guarded("a receive pass", [this, &connected] { connected = servicePass(); });
    }
    receiving = false;
}

void VaelDeviceBaseEventHandler::pauseReceiving(std::chrono::milliseconds pause)
{
    std::unique_lock lock(receiveMutex);
    receiveCondition.wait_for(lock, pause, [this] { return stopReceiving || closing; });
}

bool VaelDeviceBaseEventHandler::servicePass()
{
    const auto link = lockTransport();
    const auto messages = lockTranslator();
    if (!link || !messages || !link->isDeviceConnected())
        return false;
    if (closing) {
        markClosed();
        // Closing: the link is left alone; a short sleep keeps the thread from spinning until the
        // device is closed.
        std::unique_lock lock(receiveMutex);
        receiveCondition.wait_for(
            lock, std::chrono::milliseconds(1), [this] { return stopReceiving.load(); });
        return true;
    }
    // Blocks until reports arrive, the heartbeat falls due or the longest wait has passed (so a stop
    // or a closing is noticed); the command thread writes its messages meanwhile on its own.
    const auto input = link->awaitInput(longestReceiveWait);
    if (closing) {
        // Acknowledged only while the device is still open, as at the start of a pass.
        if (link->isDeviceConnected())
            markClosed();
        return true;
    }
    link->serviceMessages();
    if (link->isMessageWaiting()) {
        if (auto message = link->receiveMessage()) {
            const int responseType = message->responsetype();
            const int kind = static_cast<int>(message->type_case());
            if (auto event = messages->talsenMessageToEvent(std::move(message)))
                route(std::move(event), responseType, kind);
        }
    }
    // A device that fails its reads (unplugged, until the keep-alive closes it) fails them at once:
    // without a pause this loop would spin, and every pass would retry the writes.
    if (input == LinkInput::Error)
        pauseReceiving(readErrorPause);
    return true;
}

void VaelDeviceBaseEventHandler::route(events::EventPtr event, int responseType, int kind)
{
    const auto awaited = awaitedCommand.load();
    discardStaleBatch(awaited);
    switch (responseType) {
    case NOT_LAST_ACK:
        if (batching && awaited != 0) {
            batchCommand = awaited;
            receiveBatch.push_back(std::move(event));
        } else {
            toModel(std::move(event));
        }
        break;
    case IS_LAST_ACK: {
        const auto messages = lockTranslator();
        if (!messages || !messages->isValidAck(lastSentKind, kind)) {
            SPDLOG_DEBUG(
                "*** Ignored a last acknowledgement of kind {} after kind {}.", kind, lastSentKind.load());
            break;
        }
        dispatchLastAck(std::move(event));
        break;
    }
    default: // UNSOLICITED
        dispatchReceiveBatch();
        event->unsolicited = true;
        toModel(std::move(event));
        break;
    }
}

void VaelDeviceBaseEventHandler::discardStaleBatch(std::uint64_t awaited)
{
    if (receiveBatch.empty() || batchCommand == awaited)
        return;
    SPDLOG_DEBUG("*** Dropped {} report(s) of an abandoned command.", receiveBatch.size());
    receiveBatch.clear();
}

void VaelDeviceBaseEventHandler::dispatchReceiveBatch()
{
    while (!receiveBatch.empty()) {
        auto event = std::move(receiveBatch.front());
        receiveBatch.pop_front();
        toModel(std::move(event));
    }
    batching = false;
}

void VaelDeviceBaseEventHandler::dispatchLastAck(events::EventPtr ack)
{
    // Claim the awaited command; none means it timed out or was cleared, and this answer is late.
    const auto command = awaitedCommand.exchange(0);
    if (command == 0) {
        SPDLOG_DEBUG("*** Dropped a last acknowledgement that no command waits for.");
        receiveBatch.clear();
        batching = false;
        return;
    }

    AckEntry entry;
    entry.command = command;
    if (receiveBatch.empty()) {
        entry.event = std::move(ack);
    } else {
        bool superseded = ack->supersedesDiscardable;
        for (const auto& event : receiveBatch)
            superseded = superseded || event->supersedesDiscardable;
        auto compound = std::make_unique<events::CompoundEvents>();
        for (auto& event : receiveBatch) {
            if (!(superseded && event->discardable))
                compound->addEvent(std::move(event));
        }
        receiveBatch.clear();
        compound->addEvent(std::move(ack));
        entry.event = std::move(compound);
    }

    if (!ackQueue.push(std::make_unique<AckEntry>(std::move(entry))))
        SPDLOG_ERROR(
            "*** Acknowledgement queue full ({} entries): an acknowledgement was dropped.", queueCapacity);
    {
        std::lock_guard lock(ackMutex);
        ackReceived = true;
    }
    ackCondition.notify_all();
    batching = false;
}

} // namespace qoru::vael::interface
