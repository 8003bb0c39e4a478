// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ConcurrentQueue.h"
#include "cloud/SegmentClient.h"
#include "cloud/SegmentEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace qoru::segment {

/// The analytics queue is the project's bounded lock-free queue of owned pointers.
template <typename T, std::size_t N> using ConcurrentQueue = qoru::ConcurrentQueue<T, N>;

/// The background sender of analytics events: a queue of at most 256 events and one worker thread
/// that hands each to `SegmentClient::request` without waiting for the network.
///
/// `handleEvent` may be called from any thread; queuing takes no lock and allocates nothing. A push
/// into a full queue destroys the event unsent; such drops are counted and logged once per burst.
/// Events still queued when the handler is destroyed are discarded, not sent. The client must
/// outlive the handler.
class SegmentEventHandler {
public:
    static constexpr std::size_t capacity = 256;

    /// Starts the worker at once unless `startWorker` is false; then events only queue until
    /// `start` (which lets a caller fill the queue first).
    explicit SegmentEventHandler(SegmentClient& client, bool startWorker = true);
    /// Discards the queued events, then stops and joins the worker.
    ~SegmentEventHandler();

    SegmentEventHandler(const SegmentEventHandler&) = delete;
    SegmentEventHandler& operator=(const SegmentEventHandler&) = delete;

    /// Starts the worker if it is not running yet. Call from one thread only.
    void start();

    /// Queues the event and wakes the worker. Throws `std::invalid_argument` ("null items may not be
    /// placed in the queue") for a null event. A full queue drops the event.
    void handleEvent(std::unique_ptr<SegmentEvent> event);

    /// How many events a full queue has dropped since the handler was made.
    std::uint64_t droppedEvents() const { return dropped.load(); }

    /// True once every event handed in has been sent and its request has ended (answered or
    /// failed). Requests run side by side, so an answer to a later event says nothing about an
    /// earlier one; this does.
    bool allSent() const { return unsettled->load() == 0; }

private:
    void eventQueueWorker();

    std::atomic<bool> stop { false };
    std::atomic<bool> pending { false };
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_ptr<std::thread> worker;
    ConcurrentQueue<SegmentEvent, capacity> queue;
    SegmentClient& client;
    std::atomic<std::uint64_t> dropped { 0 };
    /// Events queued or in flight. Shared with the request completions, which may end after the
    /// handler is gone.
    std::shared_ptr<std::atomic<std::size_t>> unsettled = std::make_shared<std::atomic<std::size_t>>(0);
    /// Set by the first drop of a burst, cleared by the next event that fits.
    std::atomic<bool> dropping { false };
};

} // namespace qoru::segment
