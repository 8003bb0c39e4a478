// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/TaskPool.h"

#include <openssl/ssl.h>
#include <pplx/pplxtasks.h>
#include <pplx/threadpool.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace qoru::connect {

namespace {

constexpr std::size_t pool_threads = 5;
constexpr std::chrono::seconds exit_patience { 10 };

// How many tasks of the scheduler run on this thread (more than one when a task waits on another
// that runs inline); a wait from inside a task must not wait for itself.
thread_local std::size_t tasks_on_this_thread = 0;

// The library's scheduler interface has no virtual destructor; this scheduler is never destroyed at
// all (see scheduler()), let alone through that interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
/// Runs tasks on the library's pool, as its own scheduler does, and counts every task from the
/// moment it is queued until it has returned.
class CountingScheduler final : public pplx::scheduler_interface {
public:
    void schedule(pplx::TaskProc_t proc, void* param) override
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_outstanding;
            ++m_scheduled;
        }
        try {
            crossplat::threadpool::shared_instance().service().post([this, proc, param] {
                const Running running(*this);
                proc(param);
            });
        } catch (...) {
            finished();
            throw;
        }
    }

    /// Whether, before `deadline`, no task is queued or running (the caller's own excepted); if so,
    /// how many tasks were ever queued.
    std::optional<std::uint64_t> waitUntilIdle(std::chrono::steady_clock::time_point deadline)
    {
        const std::size_t own = tasks_on_this_thread;
        std::unique_lock lock(m_mutex);
        if (!m_idle.wait_until(lock, deadline, [&] { return m_outstanding <= own; })) {
            return std::nullopt;
        }
        return m_scheduled;
    }

private:
    class Running {
    public:
        explicit Running(CountingScheduler& scheduler)
            : m_scheduler(scheduler)
        {
            ++tasks_on_this_thread;
        }
        ~Running()
        {
            --tasks_on_this_thread;
            m_scheduler.finished();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        CountingScheduler& m_scheduler;
    };

    void finished()
    {
        {
            const std::lock_guard lock(m_mutex);
            --m_outstanding;
        }
        m_idle.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::size_t m_outstanding = 0;
    std::uint64_t m_scheduled = 0;
};
#pragma GCC diagnostic pop

// Lives as long as the process: tasks may still be handed to it while the process ends.
CountingScheduler& scheduler()
{
    static CountingScheduler* const instance = new CountingScheduler();
    return *instance;
}

// Whether a marker posted to the pool now runs before `deadline`: everything queued on the pool
// before it, the library's own I/O handlers included, has then been started.
bool pool_reaches_marker(std::chrono::steady_clock::time_point deadline)
{
    struct Marker {
        std::mutex mutex;
        std::condition_variable reached;
        bool done = false;
    };
    auto marker = std::make_shared<Marker>();
    crossplat::threadpool::shared_instance().service().post([marker] {
        {
            const std::lock_guard lock(marker->mutex);
            marker->done = true;
        }
        marker->reached.notify_all();
    });
    std::unique_lock lock(marker->mutex);
    return marker->reached.wait_until(lock, deadline, [&] { return marker->done; });
}

// Runs at exit, before the library stops its pool: until the pool has started everything queued on
// it and no task is left queued or running, and no new task came up meanwhile.
void finish_queued_tasks()
{
    const auto deadline = std::chrono::steady_clock::now() + exit_patience;
    for (;;) {
        const auto before = scheduler().waitUntilIdle(deadline);
        if (!before || !pool_reaches_marker(deadline)) {
            break;
        }
        const auto after = scheduler().waitUntilIdle(deadline);
        if (!after) {
            break;
        }
        if (*after == *before) {
            return;
        }
    }
    std::fprintf(stderr,
        "talsen-connect: work still queued on the task pool %lld s after exit began; it is dropped\n",
        static_cast<long long>(exit_patience.count()));
}

// Before main, so no task of the process exists yet.
[[maybe_unused]] const bool set_up_at_start_up = initialize_task_pool();

} // namespace

bool initialize_task_pool()
{
    static const bool ready = [] {
        try {
            // The pool's threads end at exit in reverse order of construction; with TLS set up first,
            // they end before TLS is torn down and take their per-thread TLS state with them.
            OPENSSL_init_ssl(0, nullptr);
            crossplat::threadpool::initialize_with_threads(pool_threads);
            // The library keeps the scheduler for good; it is never destroyed, so the pointer is
            // handed over without ownership.
            pplx::set_ambient_scheduler(
                std::shared_ptr<pplx::scheduler_interface>(&scheduler(), [](pplx::scheduler_interface*) {}));
            // Registered after the pool was made, so it runs before the pool is stopped.
            if (std::atexit(finish_queued_tasks) != 0) {
                std::fprintf(stderr, "talsen-connect: cannot wait for queued tasks at exit\n");
            }
            return true;
        } catch (const std::exception& error) {
            // Static initialisation: the logger may not exist yet.
            std::fprintf(stderr, "talsen-connect: failed to set up the task pool %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "talsen-connect: failed to set up the task pool (unknown error)\n");
        }
        return false;
    }();
    return ready;
}

} // namespace qoru::connect
