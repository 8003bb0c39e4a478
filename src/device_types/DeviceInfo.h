// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/DeviceSpecificModel.h"

#include <cstdint>
#include <string>

namespace qoru::vael::interface {

/// One amplifier as the connection manager lists it. The default value names no amplifier.
struct DeviceInfo {
    DeviceSpecificModel model = DeviceSpecificModel::Initial;
    /// Display name, for example "Brantor VX25" or "Update Firmware Brantor VX25".
    std::string name;
    /// USB product id from the HID enumeration; identifies the amplifier when it is opened.
    std::int32_t productId = 0;

    friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

} // namespace qoru::vael::interface
