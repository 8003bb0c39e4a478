// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ChunkType.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qoru {

/// Reassembles received chunks into one serialised envelope at a time (pure logic, no device).
///
/// Every malformed chunk (unknown type, length 0 or above 61, a message past 4000 bytes, a
/// continuation without a start) drops the message under way, logs one line and returns false; the
/// next MessageBegin or lone MessageEnd starts afresh. A MessageBegin arriving while a message is
/// under way drops the partial message (logged) and starts the new one, so a lost last chunk costs
/// that one message only.
///
/// Invariants: bytesReceived() is 0 whenever no buffer is held; while isMessageWaiting(), the buffer
/// holds exactly the complete message. Not thread-safe: the owner serialises calls.
class ChunkReassembler {
public:
    /// Takes one chunk (type at byte 0, length at 1, payload from 2; at least 63 bytes). Must not be
    /// called while a message waits. True when the chunk was taken (the message may now be waiting).
    bool accept(std::span<const std::uint8_t> chunk);

    bool isMessageWaiting() const { return msgWaiting; }
    std::size_t bytesReceivedSoFar() const { return bytesReceived; }
    bool isReassembling() const { return receiveBuffer != nullptr && !msgWaiting; }

    /// The complete message (ownership passes to the caller), or null when none waits.
    std::unique_ptr<std::vector<std::uint8_t>> takeMessage();

    /// Drops any partial or waiting message.
    void clear();

private:
    void drop();

    std::unique_ptr<std::vector<std::uint8_t>> receiveBuffer;
    std::uint16_t bytesReceived = 0;
    bool msgWaiting = false;
};

} // namespace qoru
