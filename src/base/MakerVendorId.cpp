// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MakerVendorId.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdlib>

namespace qoru {

// Re-reads the environment on each call; an unset or empty variable gives the default silently,
// while other unusable text also logs a warning.
std::uint16_t maker_vendor_id()
{
    const char* text = std::getenv("VAEL_MAKER_VENDOR_ID");
    if (!text || !*text)
        return default_maker_vendor_id;
    // strtoul reports overflow through errno but never clears it, so a stale value would reject
    // good text.
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0xFFFF) {
        SPDLOG_WARN(
            "VAEL_MAKER_VENDOR_ID '{}' is not a USB vendor id; using {:#06x}", text, default_maker_vendor_id);
        return default_maker_vendor_id;
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace qoru
