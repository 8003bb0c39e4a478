// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/events/EventHandler.h"

#include "base/LogEscape.h"

#include <spdlog/spdlog.h>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace qoru::vael::events {

namespace {

// The class name of an event for log lines; ids alone say little to a reader of the log.
std::string className(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace

EventHandler::~EventHandler()
{
    EventHandler::clearQueue();
    stopWorker();
}

void EventHandler::clearQueue()
{
    queue.clear();
    pending = false;
}

void EventHandler::initialize()
{
    if (worker && worker->joinable())
        throw std::logic_error("EventHandler::initialize worker already running");
    stop = false;
    worker = std::make_unique<std::thread>([this] {
        workerId = std::this_thread::get_id();
        commandQueueWorker();
        // Thread ids are reused once a thread ends.
        workerId = std::thread::id();
    });
}

void EventHandler::deinitialize()
{
    clearQueue();
    stopWorker();
}

void EventHandler::sendMessage(EventPtr event)
{
    if (!event)
        throw std::invalid_argument("null items may not be placed in the queue");
    const auto typeId = event->typeId;
    const std::type_info& type = typeid(*event);
    if (queue.push(std::move(event))) {
        if (const auto dropped = droppedInBurst.exchange(0); dropped > 0)
            SPDLOG_WARN("Event queue has room again after dropping {} event(s).", dropped);
    } else if (droppedInBurst.fetch_add(1) == 0) {
        SPDLOG_ERROR("Event queue full ({} events): dropped {} (type id {:#010x}); further drops are counted "
                     "until there is room again.",
            queueCapacity, className(type), typeId);
    }
    // Wake the worker even after a drop: it is what makes room.
    notifyPending();
}

bool EventHandler::matchEvent(EventPtr)
{
    return false;
}

void EventHandler::postMatchEvent()
{
}

void EventHandler::commandQueueWorker()
{
    while (!stop) {
        {
            std::unique_lock lock(mutex);
            condition.wait(lock, [this] { return pending.load() || stop.load(); });
            pending = false;
        }
        if (stop)
            return;
        while (auto event = queue.pop()) {
            // Events still queued stay for clearQueue or the destructor; this one goes with `event`.
            if (stop)
                return;
            handleOne(std::move(event));
        }
    }
}

void EventHandler::handleOne(EventPtr event)
{
    // Taken before the event moves into matchEvent, for the log line should it throw.
    const auto typeId = event->typeId;
    const std::type_info& type = typeid(*event);
    try {
        if (!matchEvent(std::move(event)))
            SPDLOG_ERROR("Event was unhandled!");
    } catch (const std::exception& e) {
        SPDLOG_ERROR(
            "Handling {} (type id {:#010x}) failed: {}", className(type), typeId, log_escape(e.what()));
    } catch (...) {
        SPDLOG_ERROR(
            "Handling {} (type id {:#010x}) failed with an unknown exception", className(type), typeId);
    }
    try {
        postMatchEvent();
    } catch (const std::exception& e) {
        SPDLOG_ERROR("After {} (type id {:#010x}): postMatchEvent failed: {}", className(type), typeId,
            log_escape(e.what()));
    } catch (...) {
        SPDLOG_ERROR("After {} (type id {:#010x}): postMatchEvent failed with an unknown exception",
            className(type), typeId);
    }
}

void EventHandler::notifyPending()
{
    {
        std::lock_guard lock(mutex);
        pending = true;
    }
    condition.notify_one();
}

void EventHandler::stopWorker()
{
    // From the worker itself (a handler that stops its own handler) a join would deadlock, and
    // `worker` belongs to the owning thread: only raise the flag, which ends the loop once matchEvent
    // returns; the destructor joins later from outside.
    const bool onWorker = workerId.load() == std::this_thread::get_id();
    if (!onWorker && (!worker || !worker->joinable()))
        return;
    {
        // Under the mutex, so a worker between its check and its wait cannot miss it.
        std::lock_guard lock(mutex);
        stop = true;
    }
    condition.notify_all();
    if (!onWorker)
        worker->join();
}

} // namespace qoru::vael::events

#if defined(__SANITIZE_THREAD__)
// Boost.Lockfree's node freelist reads the link of a node that another thread may be recycling,
// with a plain load, and throws the value away when its tagged compare-and-swap fails: a race by
// design that ThreadSanitizer cannot tell from a real one. Every event queue goes through that
// freelist, so the suppression lives with the handler that every queue user links. Only TSan
// builds compile it; the runtime calls it once at start-up.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:boost::lockfree::detail::\n";
}
#endif
