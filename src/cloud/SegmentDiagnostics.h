// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

/// The analytics code's few diagnostics go to standard error, one line per write.
namespace qoru::segment::diagnostics {

/// The message of the exception, or "unknown error" for one not derived from `std::exception`.
std::string describe(const std::exception_ptr& failure);

/// Writes the line and a newline to standard error in one write, so that lines of concurrent
/// completions do not interleave. Never throws.
void print_line(const std::string& line) noexcept;

} // namespace qoru::segment::diagnostics
