// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ChunkReassembler.h"
#include "link/DiagnosticThrottle.h"
#include "link/HidCallGuard.h"
#include "link/LinkClock.h"
#include "link/LinkInput.h"
#include "link/TalsenHIDReceiver.h"
#include "link/TalsenHIDSender.h"
#include "link/TalsenMessageVXDecoder.h"
#include "link/TalsenMessageVXEncoder.h"
#include "link/VXDeviceInfo.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TalsenMessageVX;

namespace qoru {

/// The USB HID link to the connected amplifier: lists attached amplifiers, opens and closes one,
/// cuts each serialised envelope into 63-byte chunks written as 64-byte reports, reads reports into
/// a ring of chunks, reassembles and parses messages, and sends a heartbeat when nothing has been
/// written for heartbeatInterval.
///
/// Threads: the state has two sides with a lock each. The write side (send queue, message in
/// progress, chunk buffer, heartbeat time) serves encodeAndSend, writeMessage and the send steps; the
/// read side (ring, reassembly, decoding) serves the polls, the receive steps and retrieval. So the
/// command thread writes a message's chunks itself (writeMessage) while the receive thread blocks in
/// a long read (awaitInput), and neither waits for the other. Opening, closing and clearing hold both
/// sides (write side first); isDeviceOpen takes neither. enumerateDevices touches no state. The HID
/// calls on the open handle go through one HidCallGuard.
///
/// Wire rules kept across the threads: the chunks of one message are written in one hold of the
/// write side, so a heartbeat or another message never comes between them; at most one message is
/// queued or in progress; every written chunk postpones the heartbeat; a short write is a failure;
/// the ring holds at most 76 chunks.
///
/// Errors: nothing is thrown; failures are results (false, null) plus one line on standard error,
/// refusals of encodeAndSend and writeMessage also an error-level log line. A failing write repeats
/// on every step while the amplifier is gone, so its lines are written at most once a second each.
class VXMessageManager {
public:
    /// `heartbeatInterval` and `clock` exist so tests can drive the heartbeat; the process-wide link
    /// uses the defaults (1 s, the steady clock).
    explicit VXMessageManager(
        std::chrono::nanoseconds heartbeatInterval = std::chrono::seconds(1), LinkClock clock = {});
    /// Ends the HID library. Does not close an open device: its holder closes it first.
    ~VXMessageManager();

    VXMessageManager(const VXMessageManager&) = delete;
    VXMessageManager& operator=(const VXMessageManager&) = delete;

    /// Attached HID devices of the maker's vendor id whose product id the link knows, in the HID
    /// library's order.
    std::vector<VXDeviceInfo> enumerateDevices() const;
    /// Opens the first HID device with the maker's vendor id and info.productId. False when the HID
    /// library cannot open it, or when a device is already open (that one stays open).
    bool openDevice(VXDeviceInfo info);
    /// Clears all message state and closes the device; false when none was open.
    bool closeDevice();
    bool isDeviceOpen() const;
    /// Discards input reports pending in the HID library (not the ring: closeDevice clears that).
    void consumeOldMessages();
    /// The product string in UTF-8, or "Device is not open.".
    std::string getDeviceString() const;

    /// Consumes `message`, serialises it and queues it; false when refused (no device open, a message
    /// already queued, nothing to encode or more than 4000 bytes).
    bool encodeAndSend(std::unique_ptr<TalsenMessageVX> message);

    /// Consumes `message`, serialises it and writes all its chunks at once on the calling thread
    /// (the command thread), in one hold of the write side. Refused (false, logged as encodeAndSend
    /// logs) like encodeAndSend, and also while a message is still in progress. When a write fails,
    /// the message stays queued (first chunk) or in progress (a later chunk), exactly as after a
    /// failed send step, and the next send steps finish it; the message counts as taken (true).
    bool writeMessage(std::unique_ptr<TalsenMessageVX> message);

    /// One send step, then, if it succeeded, one receive step. Receive thread only.
    void processMessages();
    /// The send step alone.
    bool sendNextChunk();
    /// One HID read (1 ms time-out) into the ring. Receive thread only.
    void pollHIDDevice();

    /// The receive thread's wait for input: reads reports into the ring, waiting for the first at
    /// most `longest`, never past the moment the heartbeat falls due, at most 1 ms while a message
    /// waits to be finished or the handle is failing, and not at all while the ring already holds
    /// chunks; then takes whatever else is pending without waiting, as long as the ring has room
    /// (a full ring leaves reports with the device instead of dropping them). Receive thread only.
    LinkInput awaitInput(std::chrono::milliseconds longest);
    /// The receive thread's step after a wait: a send step (the heartbeat when due, or the rest of a
    /// message whose write failed), skipped while another thread is writing, then reassembly of the
    /// ring's chunks until a message is complete or the ring is empty. Receive thread only.
    void serviceMessages();
    bool isMsgWaiting() const;
    /// The waiting message, parsed (owned by the caller); null when there is none, no device is open
    /// or it does not parse. Receive thread only.
    std::unique_ptr<TalsenMessageVX> retrieveDecodedMessage();

    /// Empties the send queue and the message in progress, the ring and the reassembly.
    void clearMessageData();

private:
    bool encodeAndSendLocked(std::unique_ptr<TalsenMessageVX> message);
    bool sendStepLocked();
    bool attemptBeginMessageSend();
    bool continueMessageSend();
    bool receiveNextChunk();
    bool writeChunkAt(std::size_t offset, ChunkType& type, std::uint8_t& length);
    void clearMessageDataLocked();
    void noteSendStateLocked();
    void sendDiagnostic(DiagnosticThrottle& throttle, std::string_view text);
    std::chrono::steady_clock::time_point lastSendTime() const;
    void lastSendTime(std::chrono::steady_clock::time_point when);

    std::atomic<hid_device*> device { nullptr };
    const std::uint8_t chunkSize = static_cast<std::uint8_t>(chunk_limits::chunk_size);
    LinkClock clock;
    HidCallGuard calls;

    // Write side, guarded by writeMutex. lastSendTime and sendPending are written under it and read
    // without it, by the receive thread timing its wait.
    std::atomic<std::chrono::steady_clock::rep> lastSendTicks { 0 };
    std::chrono::nanoseconds heartbeatInterval;
    std::deque<std::unique_ptr<std::vector<std::uint8_t>>> messageSendQueue;
    std::unique_ptr<std::vector<std::uint8_t>> sendMessagePtr;
    std::uint16_t bytesSent = 0;
    std::shared_ptr<std::vector<std::uint8_t>> sendChunkPtr;
    bool sending = false;
    std::atomic<bool> sendPending { false }; ///< a message is queued or in progress
    const std::uint8_t maxPayloadSize = static_cast<std::uint8_t>(chunk_limits::max_payload);
    TalsenMessageVXEncoder encoder { static_cast<std::uint16_t>(chunk_limits::max_message) };
    TalsenHIDSender sender { static_cast<std::uint8_t>(chunk_limits::report_size) };
    DiagnosticThrottle beginFailedLog;
    DiagnosticThrottle continueFailedLog;
    DiagnosticThrottle sendingFailedLog;
    mutable std::mutex writeMutex;

    // Read side, guarded by readMutex.
    ChunkReassembler reassembler;
    TalsenMessageVXDecoder decoder;
    TalsenHIDReceiver receiver;
    mutable std::mutex readMutex;
};

} // namespace qoru
