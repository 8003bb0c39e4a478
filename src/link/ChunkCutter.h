// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ChunkType.h"

#include <cstdint>
#include <span>

namespace qoru {

/// Cuts a serialised envelope into chunks (pure logic, no device, no state).
///
/// A message of n bytes (1 to 4000) is one MessageEnd chunk when n <= 61; otherwise MessageBegin with
/// 61 bytes, MessageContinue with 61 bytes while more than 61 remain, and MessageEnd with the rest.
class ChunkCutter {
public:
    struct Header {
        ChunkType type;
        std::uint8_t length; ///< payload bytes in this chunk, 1 to 61
    };

    /// Fills `chunk` with the chunk that starts at payload offset `offset` of `message`: type, length,
    /// payload, zero padding to 63 bytes. Precondition: offset < message.size().
    static Header cut(std::span<const std::uint8_t> message, std::size_t offset,
        std::span<std::uint8_t, chunk_limits::chunk_size> chunk);
};

} // namespace qoru
