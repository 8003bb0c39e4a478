// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

namespace qoru::vael::ui {

// The text shown to the user for a failure a workflow reports as an exception pointer: empty for
// a null pointer, what() of a std::exception, and unknownExceptionMessage for an exception of any
// other type. Never throws the exception on to the caller. Any thread.
std::string get_exception_message(std::exception_ptr error);

inline constexpr char unknownExceptionMessage[] = "An unknown error occurred.";

} // namespace qoru::vael::ui
