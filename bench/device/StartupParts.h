// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::bench {

/// Builds the embedded data part by part, as a freshly started editor does, and prints one line per
/// part: "part <name> = <milliseconds> <1 when it counts towards the start-up, else 0>". Run in a
/// fresh process. Returns the process's exit code.
int runStartupParts();

} // namespace qoru::bench
