// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

namespace qoru {

/// Lets one diagnostic line through at most once per interval, the first one always, so a fault that
/// repeats on every pass (an unplugged amplifier) says so without flooding. Times come from the
/// caller (the link's clock). No lock of its own: its owner serialises the calls.
class DiagnosticThrottle {
public:
    explicit DiagnosticThrottle(std::chrono::nanoseconds interval = std::chrono::seconds(1))
        : interval_(interval)
    {
    }

    /// True when a line may be written at `now`; it then counts as written.
    bool allow(std::chrono::steady_clock::time_point now)
    {
        if (last_ && now - *last_ < interval_)
            return false;
        last_ = now;
        return true;
    }

private:
    std::chrono::nanoseconds interval_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

} // namespace qoru
