// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace qoru {

/// The first byte of every chunk on the HID wire.
enum class ChunkType : std::uint8_t {
    MessageBegin = 0x33, ///< first chunk of a message of more than 61 bytes
    MessageContinue = 0x34, ///< a further chunk, not the last
    MessageEnd = 0x35, ///< last chunk, or the only chunk of a message of at most 61 bytes
};

/// Framing sizes shared by both directions of the link.
namespace chunk_limits {
inline constexpr std::size_t report_size = 64; ///< HID report, written and read
inline constexpr std::size_t chunk_size = 63; ///< report without its report id: type, length, payload
inline constexpr std::size_t max_payload = 61; ///< payload bytes per chunk
inline constexpr std::size_t max_message = 4000; ///< largest serialised envelope
inline constexpr std::size_t ring_slots = 77; ///< receive ring; holds at most ring_slots - 1 chunks
} // namespace chunk_limits

} // namespace qoru
