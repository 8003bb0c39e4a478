// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ConcurrentQueue.h"
#include "link/events/Event.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace qoru::vael::events {

/// Base of every consumer of events: one worker thread and one bounded lock-free queue of up to 256
/// events. Any thread may queue events; the worker hands them, one at a time and in queue order, to
/// the subclass's matchEvent and calls postMatchEvent after each.
///
/// The constructor does not start the worker; a subclass calls initialize() from its own
/// constructor. A subclass whose matchEvent or postMatchEvent uses its own members must stop the
/// worker (deinitialize()) in its own destructor, before those members go.
///
/// An exception escaping matchEvent or postMatchEvent is caught by the worker and logged with the
/// event's type; the worker then goes on with the next event.
class EventHandler {
public:
    static constexpr std::size_t queueCapacity = 256;
    using Queue = qoru::ConcurrentQueue<EventRoot, queueCapacity>;

    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;
    virtual ~EventHandler();

    /// Destroys every queued event unhandled and clears the pending flag. Any thread.
    virtual void clearQueue();
    /// Starts the worker. Throws std::logic_error when a worker of this handler is already running.
    virtual void initialize();
    /// Clears the queue (virtually), then stops and joins the worker if one runs. The handler may be
    /// initialized again afterwards. Called from the worker itself (inside matchEvent), it stops the
    /// worker after the current event without joining it; the destructor joins it then.
    virtual void deinitialize();

    /// Creates an E from `args` and queues it by the producer protocol; see sendMessage(EventPtr).
    template <typename E, typename... Args> void sendMessage(Args&&... args)
    {
        sendMessage(EventPtr(new E(std::forward<Args>(args)...)));
    }

    /// The producer protocol: pushes `event` into the queue, sets the pending flag under the mutex
    /// and wakes the worker. Any thread. A full queue destroys the event (logged once per burst of
    /// drops); the caller is not told. Throws std::invalid_argument for a null event.
    void sendMessage(EventPtr event);

protected:
    /// Handles one event, which it owns now; true when handled. It may move the event on; what it
    /// leaves is destroyed by the worker. The base handles nothing.
    virtual bool matchEvent(EventPtr event);
    /// The worker loop; runs until stopped.
    virtual void commandQueueWorker();
    /// Called by the worker after each event, handled or not.
    virtual void postMatchEvent();

    /// Step 3 of the producer protocol for code that pushed into `queue` itself: sets `pending`
    /// under the mutex and wakes the worker.
    void notifyPending();
    /// Sets `stop` under the mutex, wakes the worker and joins it, if there is one to join.
    void stopWorker();

    std::atomic<bool> stop { false };
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_ptr<std::thread> worker;
    Queue queue;
    std::atomic<bool> pending { false };

private:
    void handleOne(EventPtr event);

    // Drops of one burst of a full queue, so that a burst is logged once, not per event.
    std::atomic<std::size_t> droppedInBurst { 0 };
    // Set by the worker thread itself, so it can recognise a stop from inside without reading
    // `worker`, which only the owning thread touches.
    std::atomic<std::thread::id> workerId {};
};

} // namespace qoru::vael::events
