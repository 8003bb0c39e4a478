// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TalsenHIDReceiver.h"

#include "link/HidCallGuard.h"
#include "link/LinkDiagnostic.h"

#include <hidapi.h>

#include <algorithm>

namespace qoru {

namespace {
// Turns HID input reports into chunks and holds them in a fixed ring until the link takes them
// out. A poll reads one report, drops its first byte and stores the rest at writeIndex; receive()
// copies out the chunk at readIndex, so chunks leave in arrival order. Equal indices mean empty,
// which is why one slot stays unused and a full ring drops the new chunk instead of overwriting an
// old one.
constexpr int poll_timeout_ms = 1;
} // namespace

TalsenHIDReceiver::TalsenHIDReceiver(LinkClock linkClock)
    : clock(std::move(linkClock))
{
}

void TalsenHIDReceiver::pollAndQueueChunk(hid_device* device)
{
    (void)pollAndQueueChunk(device, poll_timeout_ms);
}

int TalsenHIDReceiver::pollAndQueueChunk(hid_device* device, int timeoutMs)
{
    if (!device) {
        link_diagnostic(
            "(qoru::TalsenHIDReceiver::receive()) Tried to poll a NULL device. Returning immediately.");
        return -1;
    }
    std::array<std::uint8_t, chunk_limits::report_size> report {};
    const auto read = [&] { return hid_read_timeout(device, report.data(), report.size(), timeoutMs); };
    const int result = guard_ ? guard_->run(read) : read();
    if (result < 0) {
        // An unplugged amplifier fails every read; one line a second says so without flooding.
        if (readErrorLog.allow(link_now(clock)))
            link_diagnostic("(qoru::TalsenHIDReceiver::receive()) Error during receive.");
        return -1;
    }
    if (result == 0)
        return 0;
    BinaryDataBlock block {};
    // Byte 0 is skipped; the 63 bytes after it fill the front of the block.
    std::copy(report.begin() + 1, report.end(), block.begin());
    queueMessage(block);
    return result;
}

void TalsenHIDReceiver::queueMessage(const BinaryDataBlock& block)
{
    if (full()) {
        link_diagnostic(
            "(qoru::TalsenHIDReceiver::queueMessage()) Tried to queue a chunk when the queue is full.");
        return;
    }
    chunkQueue[writeIndex] = block;
    writeIndex = (writeIndex + 1) % chunk_limits::ring_slots;
}

std::unique_ptr<std::vector<std::uint8_t>> TalsenHIDReceiver::receive()
{
    if (readIndex == writeIndex)
        return nullptr;
    const auto& block = chunkQueue[readIndex];
    auto chunk = std::make_unique<std::vector<std::uint8_t>>(block.begin(), block.end());
    readIndex = (readIndex + 1) % chunk_limits::ring_slots;
    return chunk;
}

void TalsenHIDReceiver::clearQueue()
{
    readIndex = 0;
    writeIndex = 0;
}

std::size_t TalsenHIDReceiver::size() const
{
    // Adding ring_slots first keeps the unsigned subtraction from wrapping: readIndex 75 and
    // writeIndex 2 give (2 + 77 - 75) % 77 = 4 chunks, in slots 75, 76, 0 and 1.
    return (writeIndex + chunk_limits::ring_slots - readIndex) % chunk_limits::ring_slots;
}

} // namespace qoru
