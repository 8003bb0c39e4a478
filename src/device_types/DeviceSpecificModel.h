// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru::vael::interface {

/// A concrete amplifier model and connection mode. The values 0 to 4 (older guitar series) and 5, 6
/// (older bass series) carry no names: nothing produces them, they only let `model_to_family` name
/// those families.
enum class DeviceSpecificModel : std::int32_t {
    BrantorVX25 = 7,
    BrantorVX40s = 8,
    BrantorVX50 = 9,
    DravikVX25 = 10,
    BrantorVX25Update = 11,
    BrantorVX40sUpdate = 12,
    BrantorVX50Update = 13,
    DravikVX25Update = 14,
    /// No amplifier assigned yet.
    Initial = 15,
    /// An enumerated HID device that is none of the above.
    Unrecognized = 16,
};

} // namespace qoru::vael::interface
