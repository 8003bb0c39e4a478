// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TalsenMessageVXDecoder.h"

#include "link/LinkDiagnostic.h"

#include "TalsenMessageVX.pb.h"

#include <limits>

namespace qoru {

// Turns the bytes of a message into an envelope by a protobuf parse; it owns the bytes, which are
// freed on every path, also when the parse fails.
std::unique_ptr<TalsenMessageVX> TalsenMessageVXDecoder::decodeMessage(
    std::unique_ptr<std::vector<std::uint8_t>> bytes) const
{
    if (!bytes) {
        link_diagnostic("(qoru::TalsenMessageVXDecoder::decodeMessage() Tried to decode a nullptr message. "
                        "Returning nullptr.",
            true);
        return nullptr;
    }
    auto message = std::make_unique<TalsenMessageVX>();
    // ParseFromArray takes an int length, so a larger size is refused before the cast could change
    // it.
    if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
        || !message->ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))) {
        link_diagnostic("(qoru::TalsenMessageVXDecoder::decodeMessage() Failed protobuf parse.");
        return nullptr;
    }
    return message;
}

} // namespace qoru
