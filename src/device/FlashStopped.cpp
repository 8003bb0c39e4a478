// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/FlashStopped.h"

#include <string>

namespace qoru {

// Carries the packet counts of a stopped update both as numbers and in the message, which is built
// first, from the parameters, because the base class is initialized before the members.
FlashStopped::FlashStopped(std::size_t packetsWritten, std::size_t totalPackets)
    : std::runtime_error("HIDFlasher::flashPayload Stopped on request after " + std::to_string(packetsWritten)
        + " of " + std::to_string(totalPackets) + " data packets: the image is not completely written.")
    , packetsWritten_(packetsWritten)
    , totalPackets_(totalPackets)
{
}

} // namespace qoru
