// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru {

/// The amplifier maker's USB vendor id, shared by enumeration, opening, the firmware flasher, the
/// hot-plug monitor, the installed udev rule and the simulated amplifier. A setting: the environment variable
/// VAEL_MAKER_VENDOR_ID (hexadecimal with 0x, or decimal, 1 to 0xFFFF) overrides the built-in default. An
/// unusable value logs a warning and gives the default. Read on every call; callable from any thread.
std::uint16_t maker_vendor_id();

/// The built-in default of maker_vendor_id().
inline constexpr std::uint16_t default_maker_vendor_id = 0x3C1D;

} // namespace qoru
