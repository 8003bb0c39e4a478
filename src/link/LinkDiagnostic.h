// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace qoru {

/// Writes one diagnostic line of the link to standard error, in a single write so lines of
/// concurrent threads never interleave. `crlf` adds the carriage return and line feed that some
/// texts carry before the line end. Callable from any thread.
void link_diagnostic(std::string_view text, bool crlf = false);

} // namespace qoru
