// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qoru::sim {

/// A firmware image made for tests, which the simulated amplifier can check after a flash without
/// knowing it in advance. Layout: the 8 bytes "VAELTEST", the body length and the FNV-1a hash of the
/// body (each 32-bit little-endian), then the body. No real firmware is ever involved.
struct MarkedTestImage {
    static constexpr std::size_t headerSize = 16;

    /// An image of `totalSize` bytes (at least headerSize) whose body is a pseudo-random sequence
    /// drawn from `seed`, the same for the same arguments.
    static std::vector<std::uint8_t> make(std::size_t totalSize, std::uint32_t seed = 1);

    /// True when `received` starts with a well-formed marked image whose body matches its hash and
    /// every byte after it is zero (the padding of the last data packet).
    static bool verify(std::span<const std::uint8_t> received);
};

} // namespace qoru::sim
