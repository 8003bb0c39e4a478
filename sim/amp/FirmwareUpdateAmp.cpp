// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/FirmwareUpdateAmp.h"

#include "amp/MarkedTestImage.h"
#include "hid/SimHidDevice.h"

#include <array>

namespace qoru::sim {

namespace {

// Plays the device's side of a firmware update as a small state machine driven by written reports.
// A write goes to the observer, then under the lock it is recorded, tested against the armed fault
// and, unless the fault stops it, handled; the reply leaves after the lock is released. A start
// opens an image, data packets extend it and an end closes it if it verifies. The getters return
// copies made under the same mutex.
constexpr std::uint8_t startCommand = 0x02;
constexpr std::uint8_t dataCommand = 0x03;
constexpr std::uint8_t endCommand = 0x04;
constexpr std::uint8_t protocolMarker = 0x03;
constexpr std::size_t replySize = 64;

} // namespace

FirmwareUpdateAmp::FirmwareUpdateAmp(AmpModel model)
    : model_(model)
{
}

void FirmwareUpdateAmp::injectFault(FaultPlan plan)
{
    std::lock_guard lock(mutex_);
    fault_ = plan;
}

void FirmwareUpdateAmp::observeWrites(WriteObserver observer)
{
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::vector<std::vector<std::uint8_t>> FirmwareUpdateAmp::packets() const
{
    std::lock_guard lock(mutex_);
    return packets_;
}

std::vector<std::uint8_t> FirmwareUpdateAmp::receivedImage() const
{
    std::lock_guard lock(mutex_);
    return image_;
}

FirmwareUpdateAmp::Phase FirmwareUpdateAmp::phase() const
{
    std::lock_guard lock(mutex_);
    return phase_;
}

bool FirmwareUpdateAmp::imageVerified() const
{
    std::lock_guard lock(mutex_);
    return verified_;
}

std::vector<FirmwareUpdateAmp::Status> FirmwareUpdateAmp::replies() const
{
    std::lock_guard lock(mutex_);
    return replies_;
}

int FirmwareUpdateAmp::onWrite(SimHidDevice& device, std::span<const std::uint8_t> report)
{
    WriteObserver observer;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the call below runs unlocked: an observer may call back into this object,
        // and a fault it arms can still hit this very packet.
        observer = observer_;
    }
    if (observer)
        observer(report);

    std::array<std::uint8_t, replySize> reply {};
    std::size_t replyLength = replySize;
    {
        std::lock_guard lock(mutex_);
        packets_.emplace_back(report.begin(), report.end());
        std::optional<FaultPlan> fired;
        // Matched before handling, while the accepted count still equals this data packet's index.
        // Disarming here lets a resend of a refused packet through with the same sequence number.
        if (fault_ && matches(*fault_, report)) {
            fired = fault_;
            fault_.reset();
        }
        if (fired && fired->fault == Fault::StaySilent)
            return static_cast<int>(report.size());
        if (fired && fired->fault == Fault::Unplug) {
            // SimHidDevice::unplug takes the device's own lock, never this one.
            device.unplug();
            return -1;
        }
        Answer answer;
        if (fired && fired->fault == Fault::Refuse) {
            answer = { report.size() > 1 ? report[1] : std::uint8_t { 0 },
                report.size() > 3 ? report[3] : std::uint8_t { 0 }, Status::Refused };
        } else {
            answer = handle(report);
            // The plan's default length of 2 keeps command and sequence but drops the status byte;
            // lengths above 64 are capped so the span stays inside the buffer.
            if (fired && fired->fault == Fault::ShortReply)
                replyLength = std::min(fired->replyLength, replySize);
        }
        replies_.push_back(answer.status);
        reply[0] = answer.command;
        reply[1] = answer.sequence;
        reply[2] = static_cast<std::uint8_t>(answer.status);
    }
    // The status is already in replies_ when the report goes out, so whoever reads the reply can
    // find it there too.
    device.pushInputReport(std::span<const std::uint8_t>(reply.data(), replyLength));
    return static_cast<int>(report.size());
}

FirmwareUpdateAmp::Answer FirmwareUpdateAmp::handle(std::span<const std::uint8_t> report)
{
    if (report.size() < 3 || report[0] != 0x00 || report[2] != protocolMarker)
        return { report.size() > 1 ? report[1] : std::uint8_t { 0 }, 0, Status::UnknownCommand };
    const std::uint8_t command = report[1];
    switch (command) {
    case startCommand:
        image_.clear();
        dataPackets_ = 0;
        verified_ = false;
        phase_ = Phase::Receiving;
        return { command, 0, Status::Accepted };
    case dataCommand: {
        if (report.size() < 5)
            return { command, 0, Status::BadLength };
        const std::uint8_t sequence = report[3];
        const std::size_t length = report[4];
        if (phase_ != Phase::Receiving)
            return { command, sequence, Status::NotStarted };
        // The expected number wraps: after 256 accepted packets the next must carry 0. A rejected
        // packet leaves the count alone, so the same number stays expected.
        if (sequence != static_cast<std::uint8_t>(dataPackets_ % 256))
            return { command, sequence, Status::OutOfSequence };
        // Five header bytes precede the data, so a 65-byte report holds at most 60; a length of 61
        // fails because 66 exceeds 65.
        if (length == 0 || 5 + length > report.size())
            return { command, sequence, Status::BadLength };
        image_.insert(
            image_.end(), report.begin() + 5, report.begin() + 5 + static_cast<std::ptrdiff_t>(length));
        ++dataPackets_;
        return { command, sequence, Status::Accepted };
    }
    case endCommand:
        if (phase_ != Phase::Receiving)
            return { command, 0, Status::NotStarted };
        // A failed check leaves the phase at Receiving and the image in place until a new start
        // clears it.
        if (!MarkedTestImage::verify(image_))
            return { command, 0, Status::ImageRejected };
        phase_ = Phase::Finished;
        verified_ = true;
        return { command, 0, Status::Accepted };
    default:
        return { command, 0, Status::UnknownCommand };
    }
}

bool FirmwareUpdateAmp::matches(const FaultPlan& plan, std::span<const std::uint8_t> report) const
{
    if (report.size() < 2)
        return false;
    switch (plan.packet) {
    case Packet::Start:
        return report[1] == startCommand;
    case Packet::End:
        return report[1] == endCommand;
    case Packet::Data:
        // Compares the full count, so a plan for index 256 does not fire at packet 0, though both
        // carry sequence 0.
        return report[1] == dataCommand && dataPackets_ == plan.dataIndex;
    }
    return false;
}

} // namespace qoru::sim
