// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace qoru {

/// Source of "now" for the link's timing (heartbeat, rate-limited diagnostics). Empty means
/// std::chrono::steady_clock::now; tests pass a hand-driven clock.
using LinkClock = std::function<std::chrono::steady_clock::time_point()>;

inline std::chrono::steady_clock::time_point link_now(const LinkClock& clock)
{
    return clock ? clock() : std::chrono::steady_clock::now();
}

} // namespace qoru
