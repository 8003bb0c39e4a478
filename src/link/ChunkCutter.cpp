// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ChunkCutter.h"

#include <algorithm>

namespace qoru {

// Writes one chunk of a message per call and keeps no position, so the caller advances `offset` by
// the returned length until the message is used up.
ChunkCutter::Header ChunkCutter::cut(std::span<const std::uint8_t> message, std::size_t offset,
    std::span<std::uint8_t, chunk_limits::chunk_size> chunk)
{
    const std::size_t remaining = message.size() - offset;
    // Assumes the last chunk; a length too big for the cast is replaced below. For 130 bytes,
    // offsets 0, 61 and 122 give Begin 61, Continue 61 and End 8.
    Header header { ChunkType::MessageEnd, static_cast<std::uint8_t>(remaining) };
    if (remaining > chunk_limits::max_payload) {
        header.type = offset == 0 ? ChunkType::MessageBegin : ChunkType::MessageContinue;
        header.length = static_cast<std::uint8_t>(chunk_limits::max_payload);
    }
    chunk[0] = static_cast<std::uint8_t>(header.type);
    chunk[1] = header.length;
    const auto payload = message.subspan(offset, header.length);
    const auto tail = std::copy(payload.begin(), payload.end(), chunk.begin() + 2);
    std::fill(tail, chunk.end(), std::uint8_t { 0 });
    return header;
}

} // namespace qoru
