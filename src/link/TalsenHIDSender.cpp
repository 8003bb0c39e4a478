// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TalsenHIDSender.h"

#include "link/HidCallGuard.h"
#include "link/LinkDiagnostic.h"

#include <hidapi.h>

#include <algorithm>
#include <array>
#include <string>

namespace qoru {

// Builds one fixed-size output report per chunk and hands it to hidapi, through the guard when one
// is set. The report starts zeroed, so a chunk shorter than wireSize - 1 bytes is padded with
// zeros, and a longer one is cut. With a wireSize of 64, up to 63 chunk bytes follow the report
// id.
TalsenHIDSender::TalsenHIDSender(std::uint8_t size)
    : wireSize(size)
{
}

bool TalsenHIDSender::send(hid_device* device, const std::shared_ptr<std::vector<std::uint8_t>>& chunk)
{
    if (!device) {
        link_diagnostic(
            "(qoru::TalsenHIDSender::send()) Tried to send on a NULL device. Returning immediately.");
        return false;
    }
    if (!chunk) {
        link_diagnostic(
            "(qoru::TalsenHIDSender::send()) Tried to send a nullptr message. Returning false.", true);
        return false;
    }

    // wireSize is at most 255, so the report never needs the heap.
    std::array<std::uint8_t, 256> report {};
    report[0] = 0x00;
    // A short chunk is only logged; it still goes out.
    if (chunk->size() + 1 < wireSize)
        link_diagnostic("(qoru::TalsenHIDSender::send()) Message is smaller than expected. Possible bug.");
    // Without the zero test, 0 - 1u would wrap to a huge limit and the chunk's own size would
    // decide the copy.
    const std::size_t payload = std::min<std::size_t>(chunk->size(), wireSize > 0 ? wireSize - 1u : 0u);
    std::copy_n(chunk->begin(), payload, report.begin() + 1);

    const auto write = [&] { return hid_write(device, report.data(), wireSize); };
    const int written = guard_ ? guard_->run(write) : write();
    if (written == -1)
        return false;
    if (written != wireSize && written != wireSize - 1) {
        link_diagnostic("(qoru::TalsenHIDSender::send()) Short write: " + std::to_string(written) + " of "
            + std::to_string(wireSize) + " bytes.");
        return false;
    }
    return true;
}

} // namespace qoru
