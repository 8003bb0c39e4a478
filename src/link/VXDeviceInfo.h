// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace qoru {

/// One attached amplifier as the link lists it.
struct VXDeviceInfo {
    std::int32_t deviceType = 0; ///< 0 to 8, see device_type_for_product_id
    std::int32_t productId = 0; ///< USB product id
};

/// The device type of a USB product id of the maker, or nothing for an id the link does not know.
/// Odd types are amplifiers in firmware-update mode, even types above 0 amplifiers in normal mode.
constexpr std::optional<std::int32_t> device_type_for_product_id(std::int32_t productId)
{
    switch (productId) {
    case 0x32:
        return 0;
    case 0x33:
        return 1; // Brantor VX25, firmware-update mode
    case 0x37:
        return 2; // Brantor VX25
    case 0x34:
        return 3; // Dravik VX25, firmware-update mode
    case 0x38:
        return 4; // Dravik VX25
    case 0x35:
        return 5; // Brantor VX50, firmware-update mode
    case 0x36:
        return 6; // Brantor VX50
    case 0x45:
        return 7; // Brantor VX40s, firmware-update mode
    case 0x46:
        return 8; // Brantor VX40s
    default:
        return std::nullopt;
    }
}

} // namespace qoru
