// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cpprest/json.h>

#include <string>

namespace qoru::connect::vael {

/// The firmware versions the catalogue supports for one product family.
struct FirmwareRange {
    std::string minimum;
    std::string maximum;
};

/// The range in a catalogue reply: "min-firmware" and "max-firmware", each "" when the reply lacks it
/// or gives it as no string, both "" for a reply that is no object. Never throws; any thread.
FirmwareRange read_firmware_range(const web::json::value& reply);

} // namespace qoru::connect::vael
