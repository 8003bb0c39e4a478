// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>

namespace qoru {

/// Thrown by HIDFlasher when a requested stop ended an update before the whole image was written.
/// The amplifier is left between two packets, still in firmware-update mode, and needs a new update.
class FlashStopped : public std::runtime_error {
public:
    FlashStopped(std::size_t packetsWritten, std::size_t totalPackets);

    /// Data packets written and acknowledged before the stop, and the image's data packets in all.
    std::size_t packetsWritten() const { return packetsWritten_; }
    std::size_t totalPackets() const { return totalPackets_; }

private:
    std::size_t packetsWritten_;
    std::size_t totalPackets_;
};

} // namespace qoru
