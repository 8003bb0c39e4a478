// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/BinaryDataBlock.h"
#include "link/DiagnosticThrottle.h"
#include "link/LinkClock.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct hid_device_;
typedef struct hid_device_ hid_device;

namespace qoru {

class HidCallGuard;

/// Reads HID input reports into a fixed ring of 77 chunk slots (at most 76 held). Receiving a report
/// allocates nothing. No lock of its own: only VXMessageManager calls it, under the link's mutex.
class TalsenHIDReceiver {
public:
    /// `clock` times the rate limit of the read-error line (at most one per second).
    explicit TalsenHIDReceiver(LinkClock clock = {});

    /// One read of up to 64 bytes with a 1 ms time-out; a report becomes the chunk of its bytes 1 to 63
    /// (bytes past the count read are zero) and is queued. A read error (-1, e.g. after an unplug)
    /// queues nothing and logs at most once per second.
    void pollAndQueueChunk(hid_device* device);
    /// The same read, waiting at most `timeoutMs` (0: only what is pending); the read's result: the
    /// bytes read, 0 when nothing arrived, -1 for a read error or a null device.
    int pollAndQueueChunk(hid_device* device, int timeoutMs);

    /// Stores one chunk; with 76 held, the chunk is logged and dropped.
    void queueMessage(const BinaryDataBlock& block);
    /// A 64-byte copy of the oldest chunk, or null when the ring is empty.
    std::unique_ptr<std::vector<std::uint8_t>> receive();
    /// Empties the ring.
    void clearQueue();

    std::size_t size() const;
    bool full() const { return size() >= chunk_limits::ring_slots - 1; }

    /// Runs every read under `guard` (the link's; it must outlive the receiver), or unguarded for null.
    void useGuard(HidCallGuard* guard) { guard_ = guard; }

private:
    std::array<BinaryDataBlock, chunk_limits::ring_slots> chunkQueue {};
    std::size_t readIndex = 0;
    std::size_t writeIndex = 0;
    LinkClock clock;
    DiagnosticThrottle readErrorLog;
    HidCallGuard* guard_ = nullptr;
};

} // namespace qoru
