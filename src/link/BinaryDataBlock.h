// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ChunkType.h"

#include <array>
#include <cstdint>

namespace qoru {

/// One slot of the receive ring: a chunk in bytes 0 to 62 (type, length, payload), byte 63 unused.
using BinaryDataBlock = std::array<std::uint8_t, chunk_limits::report_size>;

} // namespace qoru
