// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SegmentEventHandler.h"

#include "cloud/SegmentDiagnostics.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <string>

namespace qoru::segment {

// Passes events from the calling threads to one worker thread, which turns them into client
// requests. A caller counts the event, pushes it, then sets a flag and wakes the worker; the
// worker drains the queue without awaiting replies. The count falls again when a push fails or a
// request completes, so it spans queued and in-flight events.
SegmentEventHandler::SegmentEventHandler(SegmentClient& client_, bool startWorker)
    : client(client_)
{
    if (startWorker) {
        start();
    }
}

SegmentEventHandler::~SegmentEventHandler()
{
    queue.clear();
    pending = false;
    if (worker) {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        condition.notify_all();
        worker->join();
    }
}

void SegmentEventHandler::start()
{
    if (!worker) {
        worker = std::make_unique<std::thread>([this] { eventQueueWorker(); });
    }
}

void SegmentEventHandler::handleEvent(std::unique_ptr<SegmentEvent> event)
{
    // Counted before the push, so no one can see the handler settled while the event waits.
    ++*unsettled;
    bool queued = false;
    try {
        queued = queue.push(std::move(event));
    } catch (...) {
        // A push that throws leaves nothing to complete, so the count is taken back here;
        // otherwise allSent would stay false.
        --*unsettled;
        throw;
    }
    if (!queued) {
        --*unsettled;
        const auto total = ++dropped;
        // exchange returns the old value, so of several threads dropping at once just one logs.
        if (!dropping.exchange(true)) {
            SPDLOG_WARN(
                "Analytics queue is full ({} events); dropping events until it drains ({} dropped so far)",
                capacity, total);
        }
        return;
    }
    if (dropping.exchange(false)) {
        SPDLOG_WARN("Analytics queue takes events again; {} dropped in all", dropped.load());
    }
    {
        // Set under the mutex the worker tests it under, so the wake-up cannot fall between its
        // test and its sleep.
        const std::lock_guard lock(mutex);
        pending = true;
    }
    condition.notify_one();
}

void SegmentEventHandler::eventQueueWorker()
{
    const auto onComplete = [unsettled = unsettled](std::exception_ptr failure) {
        --*unsettled;
        if (failure) {
            diagnostics::print_line("talsen-segment: failed to send event " + diagnostics::describe(failure));
        }
    };

    while (!stop) {
        {
            std::unique_lock lock(mutex);
            condition.wait(lock, [this] { return pending.load() || stop.load(); });
        }
        while (auto event = queue.pop()) {
            // Cleared inside the loop: an event whose flag this wipes was already pushed, so the
            // next pop finds it.
            pending = false;
            client.request(std::move(event), onComplete);
        }
    }
}

} // namespace qoru::segment
