// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/BusyCore.h"

#include <sched.h>

namespace qoru::e2e {

namespace {

// Finds the highest-numbered processor this process may run on and keeps it loaded with an endless
// shell loop started through launcher(). An allowed set of 0 to 3 gives core "3"; a failed query
// falls back to "0".
int last_allowed_cpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return 0;
    int last = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            last = cpu;
    return last;
}

} // namespace

BusyCore::BusyCore(const std::filesystem::path& logDirectory)
    : core_(std::to_string(last_allowed_cpu()))
{
    ProgramOptions spin;
    spin.command = launcher();
    // launcher() reads core_, which the initializer list has already set.
    spin.command.insert(spin.command.end(), { "sh", "-c", "while :; do :; done" });
    spin.logDirectory = logDirectory;
    spin.name = "busy";
    spinner_ = std::make_unique<Program>(std::move(spin));
}

} // namespace qoru::e2e
