// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <thread>

namespace qoru::e2e {

using namespace std::chrono_literals;

/// Checks `condition` until it holds or `timeout` has passed, looking again every `interval`; whether it
/// held. The condition is always checked once more at the deadline, so a slow check cannot lose a state
/// reached in time.
template <typename Condition>
bool wait_until(Condition&& condition, std::chrono::milliseconds timeout,
    std::chrono::milliseconds interval = std::chrono::milliseconds(25))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(interval, deadline - now));
    }
}

} // namespace qoru::e2e
