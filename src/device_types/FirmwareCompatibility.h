// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru::vael::interface {

/// Verdict of the firmware check of a connected amplifier.
enum class FirmwareCompatibility : std::int32_t {
    Compatible = 0,
    FirmwareTooNew = 1,
    FirmwareTooOld = 2,
    /// No verdict yet; subscribers treat it like Compatible.
    Unchecked = 3,
};

} // namespace qoru::vael::interface
