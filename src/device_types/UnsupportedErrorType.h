// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qoru::vael::interface {

/// Why the amplifier refused a message; numbered like the wire's error type.
enum class UnsupportedErrorType : std::int32_t {
    Unsupported = 0,
    Failed = 1,
    InvalidParam = 2,
    InvalidNodeId = 3,
    ParamOutOfBounds = 4,
    FactoryRestoreInProgress = 5,
};

} // namespace qoru::vael::interface
