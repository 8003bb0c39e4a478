// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TalsenMessageVX;

namespace qoru {

/// Serialises an envelope for the link. Stateless apart from the size limit; not thread-safe to
/// reconfigure while in use (only VXMessageManager uses it, under its mutex).
class TalsenMessageVXEncoder {
public:
    explicit TalsenMessageVXEncoder(std::uint16_t mtuSize);

    /// The serialised bytes (1 to mtuSize of them), or null (logged) for a null message, one whose
    /// serialised size is above mtuSize, or one that serialises to nothing. Required fields are not
    /// checked here; the receiving side's parse refuses a message that lacks them.
    std::unique_ptr<std::vector<std::uint8_t>> encodeMessage(std::unique_ptr<TalsenMessageVX> message) const;

    void setMTUSize(std::uint16_t size) { mtuSize = size; }
    std::uint16_t getMTUSize() const { return mtuSize; }

private:
    std::uint16_t mtuSize;
};

} // namespace qoru
