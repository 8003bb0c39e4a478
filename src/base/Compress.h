// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <iosfwd>

namespace qoru {

/// Reads `input` to its end and writes one zlib stream (RFC 1950 header, deflate, Adler-32)
/// of it to `output`: default level, window bits 15, memory level 8, 4096-byte buffers.
/// Throws std::ios_base::failure ("zlib error") when zlib fails and std::bad_alloc when out of
/// memory. Stateless; any thread.
void compress(const std::istream& input, std::ostream& output);

/// Reads one complete zlib stream from `input` and writes the inflated bytes to `output`.
/// The bytes are inflated into memory first, so `output` receives nothing unless the whole stream
/// (header, data and checksum) is sound. Bytes that are not a zlib stream, a damaged stream and a
/// truncated one throw std::ios_base::failure whose text starts with "zlib error". A stream that
/// inflates to more than `maxOutputBytes` throws std::ios_base::failure as soon as it passes the
/// limit, so a small crafted file cannot exhaust memory; the default is far above any backup file.
inline constexpr std::size_t kDefaultDecompressLimit = 64u * 1024u * 1024u;
void decompress(std::istream& input, std::ostream& output, std::size_t maxOutputBytes = kDefaultDecompressLimit);

} // namespace qoru
