// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/AmpModel.h"
#include "hid/SimHidPeer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace qoru::sim {

/// A simulated amplifier started in firmware-update mode: it takes the start, data and end packets
/// of the firmware-update protocol, keeps the image it receives and answers every packet with one
/// 64-byte input report. Plug it in with SimAmp::plugFirmwareUpdate.
///
/// Packets (as hid_write gets them, report id 0x00 first):
///   start 00 02 03 ...   begins a new image (a start while receiving begins again);
///   data  00 03 03 <sequence> <length> <bytes>   sequence = data packet index modulo 256;
///   end   00 04 03 ...   finishes the image.
/// Reply (as hid_read returns it): byte 0 the command answered, byte 1 the sequence number of a data
/// packet (0 otherwise), byte 2 the status (Status below), the rest zero.
///
/// The start packet carries no length or digest, so the device verifies the image at the end packet
/// by its own mark (MarkedTestImage) and refuses the end of an image that fails the check.
///
/// Threads: the SimHidPeer callbacks run on the flashing thread; every other member may be called
/// from any thread.
class FirmwareUpdateAmp : public SimHidPeer {
public:
    enum class Status : std::uint8_t {
        Accepted = 0x00,
        NotStarted = 0x01, ///< data or end before a start
        OutOfSequence = 0x02, ///< data packet with another sequence number than expected
        BadLength = 0x03, ///< data length 0, or more bytes than the packet holds
        UnknownCommand = 0x04, ///< report id, command or protocol marker not known
        Refused = 0x05, ///< refused by a fault knob
        ImageRejected = 0x06, ///< end of an image that fails verification
    };
    enum class Phase { Idle, Receiving, Finished };
    enum class Packet { Start, Data, End };
    enum class Fault {
        Refuse, ///< answer with Status::Refused and ignore the packet
        StaySilent, ///< take the write, never answer, ignore the packet
        ShortReply, ///< handle the packet but answer with only the first `replyLength` reply bytes
        Unplug, ///< unplug the device during the write, which fails
    };
    /// One fault at one packet: the start, the end, or the data packet with index `dataIndex`
    /// (counted from 0 across the whole image, not modulo 256).
    struct FaultPlan {
        Packet packet = Packet::Start;
        Fault fault = Fault::Refuse;
        std::size_t dataIndex = 0;
        std::size_t replyLength = 2;
    };

    explicit FirmwareUpdateAmp(AmpModel model);

    AmpModel model() const { return model_; }

    /// Arms one fault; it fires once, at the first packet that matches it.
    void injectFault(FaultPlan plan);

    /// Called with every report as it is written, before the device handles or answers it, on the
    /// writing thread and without the device's lock: a test acts here "in the middle of a packet".
    using WriteObserver = std::function<void(std::span<const std::uint8_t> report)>;
    void observeWrites(WriteObserver observer);

    /// Every report written to the device, exactly as hid_write got it, oldest first.
    std::vector<std::vector<std::uint8_t>> packets() const;
    /// The data bytes of every accepted data packet since the last start, in order.
    std::vector<std::uint8_t> receivedImage() const;
    Phase phase() const;
    /// True once an end packet was accepted, which needs a received image that verifies.
    bool imageVerified() const;
    /// The status of every reply sent, oldest first (silent packets have none).
    std::vector<Status> replies() const;

    int onWrite(SimHidDevice& device, std::span<const std::uint8_t> report) override;

private:
    struct Answer {
        std::uint8_t command = 0;
        std::uint8_t sequence = 0;
        Status status = Status::Accepted;
    };
    Answer handle(std::span<const std::uint8_t> report);
    bool matches(const FaultPlan& plan, std::span<const std::uint8_t> report) const;

    const AmpModel model_;
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> packets_;
    std::vector<std::uint8_t> image_;
    std::vector<Status> replies_;
    std::size_t dataPackets_ = 0; ///< accepted data packets since the last start
    Phase phase_ = Phase::Idle;
    bool verified_ = false;
    std::optional<FaultPlan> fault_;
    WriteObserver observer_;
};

} // namespace qoru::sim
