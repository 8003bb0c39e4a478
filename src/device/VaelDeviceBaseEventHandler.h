// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ConcurrentQueue.h"
#include "device/SessionModelPort.h"
#include "link/IMessageTransport.h"
#include "link/events/EventHandler.h"
#include "link/messaging/ITalsenMessageTranslator.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class TalsenMessageVX;

namespace qoru::vael::interface {

/// The session of one connected amplifier: the command thread (this handler's worker) sends one
/// command at a time and waits for its last acknowledgement; the receive thread services the HID
/// link, translates every complete message and routes its event to the device model, to the batch
/// of the command in flight, or back to the command thread as the acknowledgement that ends the wait.
/// While no amplifier is open, commands go straight to the device model so edits still apply there.
///
/// What a command's answer looks like to the model: every NOT_LAST_ACK report that arrived while the
/// command was in flight, then its IS_LAST_ACK, delivered as one CompoundEvents after the wait (an
/// acknowledgement without reports travels alone). An UNSOLICITED message releases the batch so far,
/// event by event, before itself (marked `unsolicited`); the command's later reports then go to the
/// model at once. A batch that holds (or is ended by) an event with `supersedesDiscardable` loses its
/// `discardable` events. The last acknowledgement carries the origin of the command it answers
/// (events::EventBase::origin).
///
/// Time-outs: a command whose last acknowledgement does not arrive within `ackTimeout` makes the
/// handler publish IsAmpTalking(false), then CommunicationTimeout(true), on the command thread; the
/// subscribers may call back into the handler. The timed-out command is forgotten: its batch is
/// discarded, and a last acknowledgement that arrives for it later is dropped, so it cannot end the
/// next command's wait.
///
/// The link: the command thread writes each command's chunks itself (the transport's writeMessage),
/// so a command never waits for the receive thread; the receive thread blocks in its wait for input
/// until reports arrive, the heartbeat falls due or longestReceiveWait has passed, and pauses for
/// readErrorPause after a failed read, so an unplugged amplifier does not make it spin.
///
/// Threads: producers on any thread queue commands (sendMessage of the base, or queueCommand).
/// clearQueue and prepareToClose may be called from any thread, the command thread included (inside
/// a time-out publication). The receive, acknowledgement and close mutexes are never held together,
/// nor while the model is called, the link is used or a stream is published. Exceptions thrown by
/// the model, the translator, the transport or a subscriber are logged and neither thread ends.
class VaelDeviceBaseEventHandler : public events::EventHandler {
public:
    using Transport = messaging::IMessageTransport;
    using Translator = messaging::ITalsenMessageTranslator<TalsenMessageVX>;

    /// The acknowledgement time-out of the Brantor VX50 and that of the other models.
    static constexpr std::chrono::milliseconds slowAckTimeout { 3000 };
    static constexpr std::chrono::milliseconds defaultAckTimeout { 2000 };

    /// `model` (not owned; see shutdown) receives every report and, while no amplifier is open, every
    /// command, and its observable() gets the time-out and closing publications. Model is the device
    /// model, or any class with `sendMessage(events::EventPtr)` and `observable()`. Starts both
    /// threads when `model` is set. A time-out of zero or less waits for nothing.
    template <typename Model>
    explicit VaelDeviceBaseEventHandler(
        Model* model, std::chrono::milliseconds ackTimeout = defaultAckTimeout)
        : VaelDeviceBaseEventHandler(
            model ? std::make_unique<SessionModelPortOf<Model>>(*model) : nullptr, ackTimeout)
    {
    }
    VaelDeviceBaseEventHandler(std::unique_ptr<SessionModelPort> model, std::chrono::milliseconds ackTimeout);

    /// Stops and joins both threads; queued commands, the batch and acknowledgements are destroyed
    /// undelivered.
    ~VaelDeviceBaseEventHandler() override;

    /// Keeps weak references to both; the owners stay the caller's. Throws std::runtime_error
    /// "VaelDeviceBaseEventHandler::setupMsgTransportAndTranslator nullptrs!" (storing nothing) when
    /// either is empty.
    void setupMsgTransportAndTranslator(
        const std::shared_ptr<Transport>& transport, const std::shared_ptr<Translator>& translator);

    /// Wakes the receive thread so that it finds the device opened meanwhile.
    void notifyOnConnection();
    /// The transport is alive and reports an open device.
    bool isConnectedToDevice() const;

    /// Queues a command by the producer protocol. False when the queue is full: the command is
    /// destroyed and the drop logged at error level. Throws std::invalid_argument for a null event.
    bool queueCommand(events::EventPtr event);

    /// Once per handler: publishes AmpDisconnecting(true), ends an acknowledgement wait, and blocks
    /// the caller until a thread has seen the closing state (both then stop exchanging anything with
    /// the amplifier), at most `ackTimeout`; on time-out it logs "Timed out while preparing to close!
    /// That's bad." and returns. A second call returns at once. Never reopened afterwards.
    void prepareToClose();
    /// Marks the closing as seen and wakes prepareToClose.
    void notifyPrepareToClose();

    /// Drops queued commands and waiting acknowledgements, and forgets the command in flight (its
    /// batch and any late acknowledgement of it are discarded). Any thread.
    void clearQueue() override;
    /// Starts the threads; the constructor calls it. Does nothing without a model.
    void initialize() override;
    /// Stops publishing to the model, closes (when servicing a device) and stops the receive thread.
    /// The command thread keeps running; see shutdown.
    void deinitialize() override;
    /// deinitialize, then stops and joins the command thread too: after it no thread of this handler
    /// reaches the model, which may then be destroyed. Not from the command thread.
    void shutdown();

    std::chrono::milliseconds ackTimeout() const { return ackTimeout_; }

    /// The longest the receive thread blocks in one wait for input: the time it may take to notice
    /// a stop or a closing (the heartbeat and arriving reports end the wait sooner). hidapi cannot
    /// wake a read, so with the amplifier connected and quiet this is the receive thread's rhythm:
    /// four wake-ups a second, the heartbeat's among them, against at most a quarter of a second
    /// added to a disconnection or a quit.
    static constexpr std::chrono::milliseconds longestReceiveWait { 250 };
    /// How long the receive thread pauses after a failed read (an unplugged amplifier fails every
    /// read at once); a stop or a closing ends the pause.
    static constexpr std::chrono::milliseconds readErrorPause { 50 };
    /// The longest the receive thread waits for a connection to be notified while no device is open.
    static constexpr std::chrono::milliseconds noDeviceWait { 1000 };

protected:
    bool matchEvent(events::EventPtr event) override;
    void postMatchEvent() override;

    /// No amplifier open: the command goes to the model (node commands as the model's node events).
    bool matchForVaelDeviceModel(events::EventPtr event);

    void receiveQueueWorker();
    void dispatchReceiveBatch();
    void dispatchLastAck(events::EventPtr ack);

private:
    /// One last acknowledgement (alone or with its batch) and the command it answers.
    struct AckEntry {
        std::uint64_t command = 0;
        events::EventPtr event;
    };

    void toModel(events::EventPtr event);
    void publishTimeout();
    void markClosed();
    /// One service pass over the link; false when the device is gone or the thread must end.
    bool servicePass();
    void pauseReceiving(std::chrono::milliseconds pause);
    void route(events::EventPtr event, int responseType, int kind);
    /// Drops the batch when it belongs to a command that is no longer awaited.
    void discardStaleBatch(std::uint64_t awaited);
    void waitForAck(std::uint64_t command, std::uint64_t origin);

    const std::unique_ptr<SessionModelPort> modelPort;
    std::atomic<SessionModelPort*> model { nullptr };
    std::atomic<bool> stopReceiving { false };
    std::atomic<bool> closing { false };
    std::mutex receiveMutex;
    std::condition_variable receiveCondition;
    bool connectionNotified = false; // guarded by receiveMutex
    std::unique_ptr<std::thread> receiveThread;
    std::deque<events::EventPtr> receiveBatch; // receive thread only
    std::uint64_t batchCommand = 0; // receive thread only: the command receiveBatch belongs to
    std::atomic<bool> batching { false };
    qoru::ConcurrentQueue<AckEntry, queueCapacity> ackQueue;
    std::mutex ackMutex;
    std::condition_variable ackCondition;
    std::atomic<bool> ackReceived { false };
    std::mutex closeMutex;
    std::condition_variable closeCondition;
    std::atomic<bool> closed { false };
    std::atomic<bool> receiving { false };
    mutable std::mutex referencesMutex; // guards the two weak references, never held with another lock
    std::weak_ptr<Transport> transport;
    std::weak_ptr<Translator> translator;
    std::atomic<std::int32_t> lastSentKind { 0 };
    // Serial of every command handed to the link, and that of the one whose acknowledgement is
    // awaited (0: none). They tie a batch and a last acknowledgement to the command they answer.
    std::atomic<std::uint64_t> commandSerial { 0 };
    std::atomic<std::uint64_t> awaitedCommand { 0 };
    std::uint64_t sentCommand = 0; // command thread only: what matchEvent just handed to the link
    std::uint64_t sentOrigin = 0; // command thread only: the origin of that command
    const std::chrono::milliseconds ackTimeout_;

    std::shared_ptr<Transport> lockTransport() const;
    std::shared_ptr<Translator> lockTranslator() const;
};

} // namespace qoru::vael::interface
