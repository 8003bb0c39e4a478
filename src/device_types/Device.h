// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru::vael::interface {

/// Amplifier family. Only BrantorVX and DravikVX are families the editor connects to; the older
/// series exist so that their unit definitions can be named. Values outside 0 to 3 mean "no family".
enum class Device : std::int32_t {
    BrantorPW = 0,
    Dravik = 1,
    BrantorVX = 2,
    DravikVX = 3,
    Unrecognized = 4,
};

} // namespace qoru::vael::interface
