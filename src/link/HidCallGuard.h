// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace qoru {

/// Orders the HID library calls that two threads make on one device handle: the receive thread's
/// read and the command thread's write run at the same time, as the library allows, while the handle
/// is healthy. The library keeps one error text per handle that every read and write replaces; once a
/// call has failed that text exists, and two calls that replace it at once could both free it. So
/// after a failed call every call on the handle runs alone, until one succeeds and the text is gone.
///
/// Threads: any; the calls themselves are the caller's lambdas.
class HidCallGuard {
public:
    /// Runs `call` (returning the library's int result) under the guard; -1 counts as a failure.
    template <typename Call> int run(Call&& call)
    {
        if (failed_.load()) {
            std::unique_lock alone(mutex_);
            const int result = std::forward<Call>(call)();
            failed_ = result == -1;
            return result;
        }
        std::shared_lock together(mutex_);
        const int result = std::forward<Call>(call)();
        if (result == -1)
            failed_ = true;
        return result;
    }

    /// True after a failed call, until a call succeeds again: calls then run one at a time, so a
    /// caller should not block in one for long.
    bool degraded() const { return failed_.load(); }

    /// Forgets a failure (a new handle has no error text).
    void reset() { failed_ = false; }

private:
    std::shared_mutex mutex_;
    std::atomic<bool> failed_ { false };
};

} // namespace qoru
