// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>

namespace qoru {

/// Waits, with a deadline, for a condition that arrives on an observable's streams. The caller
/// subscribes its condition callbacks with token() as subscriber token; a callback ends the wait
/// with complete() or setFailed(message). The first outcome counts, later ones are ignored. When
/// the wait is over (and at the latest on destruction) the token is unsubscribed, which returns only
/// once no callback of it runs on another thread.
///
/// Observable: any class with `unsubscribe(void*)`. complete() and setFailed() from any thread;
/// waitUntil() from one thread.
template <typename Observable> class ObservableWaiter {
public:
    explicit ObservableWaiter(Observable& observable)
        : observable_(observable)
        , future_(promise_.get_future())
    {
    }
    ObservableWaiter(const ObservableWaiter&) = delete;
    ObservableWaiter& operator=(const ObservableWaiter&) = delete;
    ~ObservableWaiter() { observable_.unsubscribe(token()); }

    void* token() { return this; }

    void complete()
    {
        if (!decided_.exchange(true))
            promise_.set_value();
    }

    void setFailed(const std::string& message)
    {
        if (!decided_.exchange(true))
            promise_.set_exception(std::make_exception_ptr(std::runtime_error(message)));
    }

    /// True when completed before `deadline`, false on time-out; rethrows a failure's
    /// std::runtime_error. Unsubscribes the token in every case.
    template <typename Clock, typename Duration>
    bool waitUntil(const std::chrono::time_point<Clock, Duration>& deadline)
    {
        const bool ready = future_.wait_until(deadline) == std::future_status::ready;
        observable_.unsubscribe(token());
        if (ready)
            future_.get();
        return ready;
    }

private:
    Observable& observable_;
    std::promise<void> promise_;
    std::future<void> future_;
    std::atomic<bool> decided_ { false };
};

} // namespace qoru
