// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ChunkReassembler.h"
#include "link/LinkClock.h"
#include "link/TalsenHIDReceiver.h"
#include "link/TalsenHIDSender.h"
#include "link/TalsenMessageVXDecoder.h"
#include "link/TalsenMessageVXEncoder.h"
#include "link/VXDeviceInfo.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TalsenMessageVX;

namespace qoru {

/// The USB HID link to the connected amplifier: lists attached amplifiers, opens and closes one,
/// cuts each serialised envelope into 63-byte chunks written as 64-byte reports, reads reports into
/// a ring of chunks, reassembles and parses messages, and sends a heartbeat when nothing has been
/// written for heartbeatInterval.
///
/// Threads: every public operation holds the link's one mutex from start to end (enumerateDevices
/// touches no state and takes none), so the connection manager, the command thread (encodeAndSend)
/// and the receive thread (pollHIDDevice, processMessages, retrieveDecodedMessage) may call
/// concurrently; one HID read of 1 ms or one HID write is the longest hold.
///
/// Errors: nothing is thrown; failures are results (false, null) plus one line on standard error,
/// refusals of encodeAndSend also an error-level log line.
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

    /// One send step, then, if it succeeded, one receive step. Receive thread only.
    void processMessages();
    /// The send step alone.
    bool sendNextChunk();
    /// One HID read (1 ms time-out) into the ring. Receive thread only.
    void pollHIDDevice();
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

    hid_device* device = nullptr;
    const std::uint8_t chunkSize = static_cast<std::uint8_t>(chunk_limits::chunk_size);
    LinkClock clock;
    std::chrono::steady_clock::time_point lastSendTime;
    std::chrono::nanoseconds heartbeatInterval;
    std::deque<std::unique_ptr<std::vector<std::uint8_t>>> messageSendQueue;
    std::unique_ptr<std::vector<std::uint8_t>> sendMessagePtr;
    std::uint16_t bytesSent = 0;
    std::shared_ptr<std::vector<std::uint8_t>> sendChunkPtr;
    bool sending = false;
    const std::uint8_t maxPayloadSize = static_cast<std::uint8_t>(chunk_limits::max_payload);
    TalsenMessageVXEncoder encoder { static_cast<std::uint16_t>(chunk_limits::max_message) };
    TalsenHIDSender sender { static_cast<std::uint8_t>(chunk_limits::report_size) };
    ChunkReassembler reassembler;
    TalsenMessageVXDecoder decoder;
    TalsenHIDReceiver receiver;
    mutable std::mutex linkMutex;
};

} // namespace qoru
