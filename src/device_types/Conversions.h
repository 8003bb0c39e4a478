// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/Device.h"
#include "device_types/DeviceSpecificModel.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qoru::vael::interface::conversions {

/// The family of an amplifier model. Models above 10 (update modes, Initial, Unrecognized) and
/// negative values belong to no family. Never throws.
inline Device model_to_family(DeviceSpecificModel model)
{
    static constexpr std::array<Device, 11> families { Device::BrantorPW, Device::BrantorPW,
        Device::BrantorPW, Device::BrantorPW, Device::BrantorPW, Device::Dravik, Device::Dravik,
        Device::BrantorVX, Device::BrantorVX, Device::BrantorVX, Device::DravikVX };
    // Compared as unsigned so that a negative value falls outside the table too.
    const auto value = static_cast<std::uint32_t>(model);
    return value < families.size() ? families[value] : Device::Unrecognized;
}

/// The family string written into backup files and preset documents.
/// Throws std::invalid_argument for a value outside the enumeration.
inline std::string family_to_string(Device family)
{
    switch (family) {
    case Device::BrantorPW:
        return "brantor-pw";
    case Device::Dravik:
        return "dravik";
    case Device::BrantorVX:
        return "brantor-vx";
    case Device::DravikVX:
        return "dravik-vx";
    case Device::Unrecognized:
        return "unknown";
    }
    throw std::invalid_argument("conversions::family_to_string invalid device family");
}

/// Exact, case-sensitive inverse of family_to_string; any other text (also "unknown") gives
/// Unrecognized. Never throws.
inline Device family_from_string(const std::string& text)
{
    if (text == "brantor-vx")
        return Device::BrantorVX;
    if (text == "dravik-vx")
        return Device::DravikVX;
    if (text == "brantor-pw")
        return Device::BrantorPW;
    if (text == "dravik")
        return Device::Dravik;
    return Device::Unrecognized;
}

} // namespace qoru::vael::interface::conversions
