// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace qoru {

/// The HID device that the firmware flasher's search found: the first device of the maker that the
/// HID library lists. Strings are as the HID library reports them, zero-terminated, empty when the
/// device reports none. Before a search fills it, every field is zero and `productId` is
/// `notFound`.
struct FlashDeviceInfo {
    static constexpr std::uint16_t notFound = 0xFFFF;
    static constexpr std::size_t stringCapacity = 255; ///< wide characters, terminator included

    std::uint16_t productId = notFound;
    std::uint16_t vendorId = 0;
    std::array<wchar_t, stringCapacity> manufacturerString {};
    std::array<wchar_t, stringCapacity> serialNumber {};
    std::array<wchar_t, stringCapacity> productString {};
};

} // namespace qoru
