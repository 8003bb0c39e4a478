// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TalsenMessageVXEncoder.h"

#include "link/LinkDiagnostic.h"

#include "TalsenMessageVX.pb.h"

namespace qoru {

// Measures an envelope against mtuSize, serialises it and returns the bytes as an owned vector.
// The envelope is consumed on every path, so after a refusal the caller has to build it again to
// retry.
TalsenMessageVXEncoder::TalsenMessageVXEncoder(std::uint16_t size)
    : mtuSize(size)
{
}

std::unique_ptr<std::vector<std::uint8_t>> TalsenMessageVXEncoder::encodeMessage(
    std::unique_ptr<TalsenMessageVX> message) const
{
    if (!message) {
        link_diagnostic("(qoru::TalsenMessageVXEncoder::encodeMessage()) Tried to encode a nullptr message. "
                        "Returning nullptr. ",
            true);
        return nullptr;
    }
    const std::size_t size = message->ByteSizeLong();
    // Checked before any byte is written; a size equal to mtuSize still passes.
    if (size > mtuSize) {
        link_diagnostic(
            "(qoru::TalsenMessageVXEncoder::encodeMessage()) Tried to encode a message that would be "
            "too large.");
        return nullptr;
    }
    // The partial form: the full one aborts on a missing required field instead of writing what is set.
    std::string bytes;
    // An envelope with nothing set serialises successfully to zero bytes, so the empty test is
    // what refuses it.
    if (!message->SerializePartialToString(&bytes) || bytes.empty()) {
        link_diagnostic("(qoru::TalsenMessageVXEncoder::encodeMessage()) Failed to encode message.");
        return nullptr;
    }
    return std::make_unique<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

} // namespace qoru
