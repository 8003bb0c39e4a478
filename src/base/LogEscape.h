// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace qoru {

/// `text` as it may go into a log line: printable ASCII (0x20 to 0x7e) stays, a backslash is
/// doubled, line feed, carriage return and tab become \n, \r and \t, and every other byte (control
/// bytes, DEL, every byte of 0x80 or above) becomes \x and two lower-case hex digits. So text from
/// an amplifier, a file or a server can neither break a log line nor reach a terminal as a control
/// sequence. Stateless; any thread.
std::string log_escape(std::string_view text);

} // namespace qoru
