// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/DeviceSpecificModel.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qoru {

/// The amplifier models that can be flashed and the USB product ids they show in firmware-update
/// mode. A model is named by either of its two `DeviceSpecificModel` values (normal or
/// firmware-update mode); both mean the same amplifier. Stateless; any thread.
struct FlashModel {
    /// The amplifier model in normal mode (BrantorVX25, BrantorVX40s, BrantorVX50, DravikVX25) for
    /// either of its values; empty for Initial, Unrecognized and values of no flashable model.
    static std::optional<vael::interface::DeviceSpecificModel> normalise(
        vael::interface::DeviceSpecificModel model);

    /// The model whose firmware-update mode has this product id (0x33, 0x45, 0x35, 0x34); empty
    /// for every other id.
    static std::optional<vael::interface::DeviceSpecificModel> forUpdateProductId(std::uint16_t productId);

    /// The model's name for messages, "Brantor VX25" and so on; "unknown amplifier" for a value of
    /// no flashable model.
    static std::string_view name(vael::interface::DeviceSpecificModel model);
};

} // namespace qoru
