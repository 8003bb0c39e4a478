// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TalsenMessageVX;

namespace qoru {

/// Parses the bytes of one reassembled message into an envelope. No state; callable from any thread.
class TalsenMessageVXDecoder {
public:
    /// The envelope (owned by the caller), or null (logged) for null bytes or bytes that do not parse,
    /// including an envelope or member that lacks a required field.
    std::unique_ptr<TalsenMessageVX> decodeMessage(std::unique_ptr<std::vector<std::uint8_t>> bytes) const;
};

} // namespace qoru
