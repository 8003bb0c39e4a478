// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qoru::platform {

/// The message in which a second launch of the editor hands its arguments to the running one:
/// "TVH1", the number of arguments, then each argument as its length and its bytes (lengths and the
/// number as 32-bit little-endian). Arguments are bytes: any value, NUL included, passes unchanged.
namespace hand_off {

/// At most this many arguments and this many bytes in all; larger messages are refused.
inline constexpr std::size_t maxArguments = 256;
inline constexpr std::size_t maxBytes = 64 * 1024;

/// The message for the arguments. Throws std::length_error beyond the limits above.
std::string encode(const std::vector<std::string>& arguments);

struct Decoded {
    std::optional<std::vector<std::string>> arguments; ///< none when the message is refused
    std::string problem; ///< why it was refused
};

/// The arguments of one complete message; a message that is malformed, truncated, followed by more
/// bytes or beyond the limits is refused with the reason. Pure.
Decoded decode(std::string_view message);

} // namespace hand_off

} // namespace qoru::platform
