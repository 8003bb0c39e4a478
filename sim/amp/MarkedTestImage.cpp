// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/MarkedTestImage.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qoru::sim {

namespace {

// Builds and checks firmware images that prove themselves by a length and a hash in their own
// header. make fills the body from a seeded generator and writes the header over the first 16
// bytes; verify reads the same offsets back: magic at 0, length at 8, hash at 12, body at 16. The
// little-endian helpers keep both sides equal on every host.
constexpr std::array<std::uint8_t, 8> magic { 'V', 'A', 'E', 'L', 'T', 'E', 'S', 'T' };

// Each byte is XORed in before the multiply, which is what makes this FNV-1a. An empty body hashes
// to the starting value 2166136261.
std::uint32_t fnv1a(std::span<const std::uint8_t> bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

void putLE32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getLE32(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

} // namespace

std::vector<std::uint8_t> MarkedTestImage::make(std::size_t totalSize, std::uint32_t seed)
{
    if (totalSize < headerSize)
        throw std::invalid_argument("MarkedTestImage::make image smaller than its header");
    std::vector<std::uint8_t> image(totalSize);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = headerSize; i < totalSize; ++i) {
        state = state * 1664525u + 1013904223u;
        image[i] = static_cast<std::uint8_t>(state >> 24);
    }
    // The view aliases image, so the vector must not be resized while body is in use.
    const auto body = std::span<const std::uint8_t>(image).subspan(headerSize);
    std::copy(magic.begin(), magic.end(), image.begin());
    putLE32(image.data() + 8, static_cast<std::uint32_t>(body.size()));
    putLE32(image.data() + 12, fnv1a(body));
    return image;
}

bool MarkedTestImage::verify(std::span<const std::uint8_t> received)
{
    if (received.size() < headerSize || !std::equal(magic.begin(), magic.end(), received.begin()))
        return false;
    const std::size_t length = getLE32(received.data() + 8);
    // The size check above keeps this subtraction from wrapping below zero.
    if (length > received.size() - headerSize)
        return false;
    const auto body = received.subspan(headerSize, length);
    const auto padding = received.subspan(headerSize + length);
    return fnv1a(body) == getLE32(received.data() + 12)
        && std::all_of(padding.begin(), padding.end(), [](std::uint8_t byte) { return byte == 0; });
}

} // namespace qoru::sim
