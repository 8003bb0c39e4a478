// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/events/EventHandler.h"
#include "link/events/LoadPresetEvent.h"
#include "link/events/UndoEvent.h"

#include "CountedEvent.h"
#include "LogCapture.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace qoru::vael::events;
using test_support::CountedEvent;
using test_support::DestructionLog;
using test_support::LogCapture;

// Long enough never to fire on a loaded machine; a test only reaches it when it is going to fail.
constexpr auto patience = qoru::test::deadline(std::chrono::seconds(20));

/// Records the tags of the CountedEvents it handles. An UndoEvent blocks the worker inside
/// matchEvent until release(); `behaviour` may replace the answer for other events.
class RecordingHandler : public EventHandler {
public:
    // Passing false leaves the worker unstarted, so a test can queue events or set the behaviour
    // first and call initialize() itself.
    explicit RecordingHandler(bool start = true)
    {
        if (start)
            initialize();
    }
    ~RecordingHandler() override
    {
        // The order matters: a worker still blocked on an UndoEvent would never return, and
        // deinitialize() would wait for it forever. Both calls belong in this destructor, while
        // the overrides and the members they use still exist.
        release();
        deinitialize();
    }

    // Called without the lock held. Events it answers for are not recorded in the handled tags,
    // even when they are CountedEvents.
    std::function<bool(const EventRoot&)> behaviour;

    // The flag is never reset, so after the first release a later UndoEvent passes straight
    // through, also after a restart.
    void release()
    {
        std::lock_guard lock(m);
        released = true;
        changed.notify_all();
    }

    // The condition runs with the mutex held, so it must read the fields directly; calling
    // postCount() or another locking method from it would lock the same mutex twice. Returns false
    // if the condition still fails when patience runs out.
    bool waitUntil(const std::function<bool()>& condition)
    {
        std::unique_lock lock(m);
        return changed.wait_for(lock, patience, condition);
    }
    bool waitForBlocked()
    {
        return waitUntil([this] { return blocked; });
    }
    // The count runs over the handler's whole life, restarts included, so callers pass a running
    // total. It compares with >= because the worker may already be past that number.
    bool waitForPosts(int count)
    {
        return waitUntil([this, count] { return posts >= count; });
    }

    std::vector<int> handledTags()
    {
        std::lock_guard lock(m);
        return handled;
    }
    int postCount()
    {
        std::lock_guard lock(m);
        return posts;
    }
    int matchCount()
    {
        std::lock_guard lock(m);
        return matches;
    }

protected:
    // The parameter owns the event, which therefore dies with this call unless it is moved on.
    // That is why tests may look for its tag in the DestructionLog once the post has been counted.
    bool matchEvent(EventPtr event) override
    {
        std::unique_lock lock(m);
        ++matches;
        if (isEvent<UndoEvent>(*event)) {
            blocked = true;
            changed.notify_all();
            // Waiting gives up the mutex, so the test thread can see the blocked flag and call
            // release() while the worker sits here.
            changed.wait(lock, [this] { return released; });
            return true;
        }
        if (behaviour) {
            // Unlocked so that the behaviour may call methods of this handler that take the mutex,
            // and so that other threads can read the counters while it runs.
            lock.unlock();
            return behaviour(*event);
        }
        if (isEvent<CountedEvent>(*event))
            handled.push_back(static_cast<CountedEvent&>(*event).tag);
        return true;
    }

    void postMatchEvent() override
    {
        std::lock_guard lock(m);
        // Tests wait on this count and not on the matches, because matches already rises on entry
        // to matchEvent, before a tag is recorded.
        ++posts;
        changed.notify_all();
    }

private:
    std::mutex m;
    std::condition_variable changed;
    bool blocked = false;
    bool released = false;
    std::vector<int> handled;
    int posts = 0;
    int matches = 0;
};

// For conditions that nothing signals (events destroyed by another thread): look again every
// millisecond until it holds or patience runs out.
bool pollUntil(const std::function<bool()>& condition)
{
    return qoru::test::eventually(condition, patience);
}

// Both ends are included: range(1, 3) gives 1, 2, 3. A last below first gives an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> tags;
    for (int tag = first; tag <= last; ++tag)
        tags.push_back(tag);
    return tags;
}

TEST(EventHandler, FullQueueDropsTheNewEventAndLogsOncePerBurst)
{
    // The declaration order is needed: the handler is destroyed first and joins its worker, which
    // may until then write to both the log and the destruction list.
    LogCapture log;
    DestructionLog destroyed;
    RecordingHandler handler;

    handler.sendMessage<UndoEvent>();
    // Until the worker has taken the UndoEvent, it fills one of the 256 slots, and event 256 below
    // would be dropped.
    ASSERT_TRUE(handler.waitForBlocked());

    for (int tag = 1; tag <= 256; ++tag)
        handler.sendMessage<CountedEvent>(tag, destroyed);
    EXPECT_EQ(destroyed.size(), 0U);

    handler.sendMessage<CountedEvent>(257, destroyed);
    handler.sendMessage<CountedEvent>(258, destroyed);
    EXPECT_EQ(destroyed.snapshot(), (std::vector<int> { 257, 258 }))
        << "dropped events are destroyed at once";
    EXPECT_EQ(log.count("Event queue full"), 1U) << "one line per burst, not per event";

    handler.release();
    // One post for the UndoEvent and 256 for the queued events; the two dropped ones never reach
    // the worker.
    ASSERT_TRUE(handler.waitForPosts(257));
    EXPECT_EQ(handler.handledTags(), range(1, 256)) << "the queued events are handled in order";

    // The queue has room again, so this event ends the burst. The logged number 2 stands for
    // events 257 and 258.
    handler.sendMessage<CountedEvent>(300, destroyed);
    ASSERT_TRUE(handler.waitForPosts(258));
    EXPECT_EQ(log.count("after dropping 2 event(s)"), 1U);
    EXPECT_EQ(log.count("Event was unhandled!"), 0U);
}

TEST(EventHandler, DeinitializeDestroysQueuedEventsUnhandledAndCanRestart)
{
    DestructionLog destroyed;
    RecordingHandler handler;
    handler.sendMessage<UndoEvent>();
    ASSERT_TRUE(handler.waitForBlocked());
    for (int tag = 1; tag <= 10; ++tag)
        handler.sendMessage<CountedEvent>(tag, destroyed);

    // deinitialize clears the queue at once, then waits for the blocked worker to return.
    auto stopping = std::async(std::launch::async, [&] { handler.deinitialize(); });
    // The worker must stay blocked until all ten are gone; released earlier, it could take one of
    // them from the queue before the stop cleared it.
    ASSERT_TRUE(pollUntil([&] { return destroyed.size() == 10; }));
    handler.release();
    // Returns when the stop has finished, and would rethrow here anything that deinitialize()
    // threw.
    stopping.get();

    EXPECT_EQ(destroyed.snapshot(), range(1, 10));
    EXPECT_EQ(handler.matchCount(), 1) << "matchEvent is not called again after the stop";
    EXPECT_TRUE(handler.handledTags().empty());

    handler.deinitialize(); // a second stop, and the destructor's, find the worker joined
    handler.initialize();
    handler.sendMessage<CountedEvent>(11, destroyed);
    // The UndoEvent was posted before the restart and counts as the first, so event 11 is the
    // second.
    ASSERT_TRUE(handler.waitForPosts(2));
    EXPECT_EQ(handler.handledTags(), (std::vector<int> { 11 }));
}

TEST(EventHandler, DeinitializeFromInsideMatchEventStopsAfterThatEvent)
{
    DestructionLog destroyed;
    // Not started yet, so both events are queued before the worker sees the first. Otherwise it
    // could stop itself before the second was sent, and there would be nothing to clear.
    auto handler = std::make_unique<RecordingHandler>(false);
    RecordingHandler* self = handler.get();
    handler->behaviour = [self](const EventRoot&) {
        // This runs on the worker's own thread, which cannot join itself, so the join is left to a
        // later stop from another thread.
        self->deinitialize();
        return true;
    };
    handler->sendMessage<LoadPresetEvent>(1);
    handler->sendMessage<CountedEvent>(1, destroyed);
    handler->initialize();
    // The post is still expected for the event during which the stop was made.
    ASSERT_TRUE(handler->waitForPosts(1));
    ASSERT_TRUE(pollUntil([&] { return destroyed.size() == 1; })) << "the stop cleared the queue";
    handler.reset(); // joins the worker that stopped itself
    EXPECT_EQ(destroyed.size(), 1U);
}

TEST(EventHandler, EventsSentBeforeInitializeWaitForTheWorker)
{
    DestructionLog destroyed;
    RecordingHandler handler(false);
    handler.sendMessage<CountedEvent>(1, destroyed);
    handler.sendMessage(std::make_unique<CountedEvent>(2, destroyed));
    EXPECT_EQ(destroyed.size(), 0U);

    handler.initialize();
    EXPECT_THROW(handler.initialize(), std::logic_error) << "a second worker must not be started";
    ASSERT_TRUE(handler.waitForPosts(2));
    EXPECT_EQ(handler.handledTags(), (std::vector<int> { 1, 2 }));
    // The snapshot needs no polling: each event was destroyed when its matchEvent call ended,
    // before the post that was waited for.
    EXPECT_EQ(destroyed.snapshot(), (std::vector<int> { 1, 2 })) << "the worker destroys handled events";
}

TEST(EventHandler, NullEventIsRefused)
{
    RecordingHandler handler;
    try {
        // The exception reaches the sender's thread. The worker never sees the null pointer.
        handler.sendMessage(EventPtr());
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "null items may not be placed in the queue");
    }
}

TEST(EventHandler, DeclinedAndFailingEventsAreLoggedAndTheWorkerGoesOn)
{
    LogCapture log;
    DestructionLog destroyed;
    {
        RecordingHandler handler;
        // The four events take three paths: the two CountedEvents are declined, slot 1 throws a
        // std::exception and slot 2 throws an int. A declined event comes after both throws, so
        // the fourth post proves that the worker survived them.
        handler.behaviour = [](const EventRoot& event) -> bool {
            if (isEvent<LoadPresetEvent>(event)) {
                if (static_cast<const LoadPresetEvent&>(event).slot.index == 1)
                    throw std::runtime_error("slot one is cursed");
                throw 42; // not a std::exception at all
            }
            return false;
        };
        handler.sendMessage<CountedEvent>(1, destroyed);
        handler.sendMessage<LoadPresetEvent>(1);
        handler.sendMessage<LoadPresetEvent>(2);
        handler.sendMessage<CountedEvent>(2, destroyed);
        ASSERT_TRUE(handler.waitForPosts(4)) << "postMatchEvent runs after every event, handled or not";
        EXPECT_EQ(handler.postCount(), 4);
    }
    // The prefix comes from the capture's "level|text" pattern, so this checks the level along
    // with the text.
    EXPECT_EQ(log.count("error|Event was unhandled!"), 2U);
    EXPECT_EQ(log.count("LoadPresetEvent"), 2U);
    EXPECT_EQ(log.count("slot one is cursed"), 1U);
    EXPECT_EQ(log.count("unknown exception"), 1U);
    EXPECT_EQ(destroyed.size(), 2U);
}

TEST(EventHandler, NoWakeUpIsLostUnderABoundedStressLoop)
{
    DestructionLog destroyed;
    RecordingHandler handler;

    // One at a time: each event is pushed just after the worker found the queue empty and must be
    // handled without another event arriving to wake it.
    constexpr int singles = 2000;
    for (int i = 1; i <= singles; ++i) {
        handler.sendMessage<CountedEvent>(i, destroyed);
        ASSERT_TRUE(handler.waitForPosts(i)) << "event " << i << " was never handled";
    }

    // Several producers at once, each round below the capacity so nothing may be dropped.
    constexpr int producers = 4;
    // Four producers with 60 events each make 240, below the capacity of 256 even if the worker
    // takes none meanwhile.
    constexpr int perProducer = 60;
    constexpr int rounds = 40;
    int expectedPosts = singles;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&, p] {
                // The tag holds both producer and position: p = 2 and i = 5 give 300005. Tags
                // repeat from round to round, as i starts again at 0.
                for (int i = 0; i < perProducer; ++i)
                    handler.sendMessage<CountedEvent>(100000 * (p + 1) + i, destroyed);
            });
        for (auto& t : threads)
            t.join();
        expectedPosts += producers * perProducer;
        // Waiting here empties the queue between rounds; without it two rounds could add up to
        // more than 256 and events would be dropped.
        ASSERT_TRUE(handler.waitForPosts(expectedPosts)) << "round " << round;
    }

    // Every event handled once, and each producer's events in the order it sent them.
    const auto tags = handler.handledTags();
    // With all rounds done this is 2000 + 40 * 240 = 11600.
    ASSERT_EQ(tags.size(), static_cast<std::size_t>(expectedPosts));
    // Starting from -1 makes 0 the first position expected of each producer.
    std::vector<int> last(producers, -1);
    // The first 2000 tags are the single events, which carry no producer number.
    for (std::size_t i = singles; i < tags.size(); ++i) {
        // Undoes the packing: 300005 / 100000 - 1 = 2, and the remainder is 5.
        const int p = tags[i] / 100000 - 1;
        const int seq = tags[i] % 100000;
        ASSERT_GE(p, 0);
        // The remainder carries the check across rounds: after position 59, (59 + 1) % 60 expects
        // 0 again.
        EXPECT_EQ(seq, (last[p] + 1) % perProducer) << "producer " << p;
        last[p] = seq;
    }
}

} // namespace
