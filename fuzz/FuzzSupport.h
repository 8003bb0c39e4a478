// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

namespace qoru::fuzz {

/// Turns every log line of the project off: a run writes nothing but libFuzzer's own reports, and
/// logging costs no time. For LLVMFuzzerInitialize.
inline void silence_logging()
{
    spdlog::set_level(spdlog::level::off);
}

/// silence_logging(), and the link's diagnostic lines and protobuf's parse errors too; defined in
/// QuietLink.cpp, which the targets that use the link compile.
void silence_link_logging();

/// Ends the run as a finding: libFuzzer writes the input that broke `invariant` as a reproducer.
[[noreturn]] inline void fault(const char* target, const char* invariant)
{
    std::fprintf(stderr, "%s fault: %s\n", target, invariant);
    std::fflush(stderr);
    std::abort();
}

} // namespace qoru::fuzz
