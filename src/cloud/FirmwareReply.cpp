// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/FirmwareReply.h"

namespace qoru::connect::vael {

// Copies each bound independently, so a reply with just one still yields it; has_string_field()
// checks presence and type, which keeps at() and as_string() from throwing.
FirmwareRange read_firmware_range(const web::json::value& reply)
{
    FirmwareRange range;
    if (!reply.is_object()) {
        return range;
    }
    if (reply.has_string_field("min-firmware")) {
        range.minimum = reply.at("min-firmware").as_string();
    }
    if (reply.has_string_field("max-firmware")) {
        range.maximum = reply.at("max-firmware").as_string();
    }
    return range;
}

} // namespace qoru::connect::vael
