// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SegmentDiagnostics.h"

#include <cstdio>

namespace qoru::segment::diagnostics {

std::string describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void print_line(const std::string& line) noexcept
{
    try {
        std::fputs((line + "\n").c_str(), stderr);
    } catch (...) {
        // Out of memory for the line: a diagnostic is not worth a crash.
    }
}

} // namespace qoru::segment::diagnostics
