// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogCapture.h"
#include "base/streams/Behavior.h"
#include "base/streams/DistinctUntilChanged.h"
#include "base/streams/Subject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using qoru::streams::Behavior;
using qoru::streams::distinctUntilChanged;
using qoru::streams::Subject;
using qoru::streams::Subscription;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A one-shot flag one thread raises and another waits for.
class Flag {
public:
    void raise()
    {
        {
            // The flag changes under the mutex that wait() holds while testing it, so the
            // notification cannot fall between the waiter's check and its sleep.
            std::lock_guard lock(m_mutex);
            m_raised = true;
        }
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        // The predicate makes a raise() that came first return at once and keeps a spurious wakeup
        // from ending the wait. Nothing lowers the flag again, so a second wait() would also pass.
        m_changed.wait(lock, [&] { return m_raised; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

TEST(Streams, BehaviorHandsTheCurrentValueInsideSubscribeAndSubjectWaitsForTheNextPublication)
{
    Behavior<int> behavior(7);
    Subject<int> subject;
    std::vector<std::string> seen;

    // The returned handle is dropped here, yet b1 still receives 8 and 9 below: a subscription
    // lasts until it is ended, not until its handle goes away.
    behavior.subscribe([&](int v) { seen.push_back("b1:" + std::to_string(v)); });
    EXPECT_THAT(seen, ElementsAre("b1:7"));
    subject.subscribe([&](int v) { seen.push_back("s1:" + std::to_string(v)); });
    EXPECT_THAT(seen, ElementsAre("b1:7"));

    behavior.publish(8);
    // b2 joins after 8 was published and gets that 8 as its first value, whereas s2 gets nothing
    // until the subject publishes 1.
    behavior.subscribe([&](int v) { seen.push_back("b2:" + std::to_string(v)); });
    subject.subscribe([&](int v) { seen.push_back("s2:" + std::to_string(v)); });
    subject.publish(1);
    behavior.publish(9);

    // Within one publication, callbacks run in the order they subscribed: s1 before s2, b1 before
    // b2.
    EXPECT_THAT(seen, ElementsAre("b1:7", "b1:8", "b2:8", "s1:1", "s2:1", "b1:9", "b2:9"));
    EXPECT_EQ(behavior.value(), 9);
}

TEST(Streams, EndedSubscriptionsAreSkippedEvenWithinARunningPublication)
{
    Subject<int> subject;
    std::vector<std::string> seen;
    // Both handles exist before the first callback is made because it captures them by reference.
    // They are assigned before publish(1), so the callback ends real subscriptions and not empty
    // handles.
    Subscription first;
    Subscription third;
    first = subject.subscribe([&](int v) {
        seen.push_back("first:" + std::to_string(v));
        first.unsubscribe(); // its own subscription, from inside its delivery: must not block
        third.unsubscribe(); // one the running publication has not reached yet
    });
    subject.subscribe([&](int v) { seen.push_back("second:" + std::to_string(v)); });
    third = subject.subscribe([&](int v) { seen.push_back("third:" + std::to_string(v)); });

    subject.publish(1);
    subject.publish(2);

    // The first publication runs first, which ends itself and third, then second; third is skipped
    // though it was subscribed when the publication began. The second publication reaches second
    // alone.
    EXPECT_THAT(seen, ElementsAre("first:1", "second:1", "second:2"));
    EXPECT_FALSE(first.isSubscribed());
    EXPECT_FALSE(Subscription().isSubscribed());
    Subscription().unsubscribe(); // an empty handle is harmless
}

TEST(Streams, AThrowingCallbackEndsOnlyItsOwnSubscription)
{
    qoru::testing::LogCapture log;
    Behavior<int> behavior(0);
    std::vector<std::string> seen;
    behavior.subscribe([&](int v) { seen.push_back("a:" + std::to_string(v)); });
    // Takes the initial 0 normally and throws only on 1, so the failure happens in the middle of a
    // publication, with one callback before it and one after.
    const Subscription thrower = behavior.subscribe([&](int v) {
        if (v == 1)
            throw std::runtime_error("broken view");
        seen.push_back("b:" + std::to_string(v));
    });
    behavior.subscribe([&](int v) { seen.push_back("c:" + std::to_string(v)); });

    EXPECT_NO_THROW(behavior.publish(1));
    behavior.publish(2);

    // After b fails on 1, c still gets that 1, and a and c get 2 while b does not.
    EXPECT_THAT(seen, ElementsAre("a:0", "b:0", "c:0", "a:1", "c:1", "a:2", "c:2"));
    EXPECT_FALSE(thrower.isSubscribed());
    // A single line for both publications: the failure on 1 is logged, and publishing 2 no longer
    // reaches the callback.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines().front(), ::testing::StartsWith("error "));
    EXPECT_THAT(log.lines().front(), ::testing::HasSubstr("broken view"));

    // A behaviour's first delivery is guarded the same way.
    const Subscription late = behavior.subscribe([](int) { throw 42; });
    // The thrown int is not a std::exception, so the guard has to handle other types too.
    // Subscribing still returns a handle, which has already ended.
    EXPECT_FALSE(late.isSubscribed());
}

TEST(Streams, EmptyCallbacksAreRefused)
{
    Subject<int> subject;
    Behavior<bool> behavior(false);
    EXPECT_THROW(subject.subscribe({}), std::invalid_argument);
    // Wrapping and subscribing both happen inside the checked expression, so it does not matter
    // which of the two refuses the empty callback.
    EXPECT_THROW(behavior.subscribe(distinctUntilChanged<bool>({})), std::invalid_argument);
}

TEST(Streams, DistinctUntilChangedKeepsItsMemoryPerSubscription)
{
    Subject<bool> subject;
    std::vector<bool> first;
    std::vector<bool> second;
    subject.subscribe(distinctUntilChanged<bool>([&](bool v) { first.push_back(v); }));

    const std::vector<bool> published { true, true, false, false, true };
    for (std::size_t i = 0; i < published.size(); ++i) {
        // The second callback joins just before index 3, after the first has already seen a false.
        // With a shared memory, the false at index 3 would be dropped for both; with its own, the
        // newcomer receives it and then the true at index 4.
        if (i == 3)
            subject.subscribe(distinctUntilChanged<bool>([&](bool v) { second.push_back(v); }));
        subject.publish(published[i]);
    }

    // The repeats at indexes 1 and 3 are dropped, leaving the values from 0, 2 and 4.
    EXPECT_THAT(first, ElementsAre(true, false, true));
    EXPECT_THAT(second, ElementsAre(false, true));
}

TEST(Streams, CallbacksMaySubscribeAndPublishOnThisAndOtherStreams)
{
    Subject<int> numbers;
    Behavior<std::string> texts("start");
    std::vector<std::string> seen;
    Subscription textSubscription;
    numbers.subscribe([&](int v) {
        seen.push_back("n:" + std::to_string(v));
        if (v == 1) {
            // The new subscription gets "start" before subscribe returns, then "one" from the
            // publication that follows, all while numbers is still delivering 1.
            textSubscription = texts.subscribe([&](const std::string& t) { seen.push_back("t:" + t); });
            texts.publish("one");
            // The nested delivery of 2 enters this same callback but skips the branch, so the
            // nesting ends after one level. A lock that the same thread could not take again would
            // hang here.
            numbers.publish(2); // nested publication on the running stream, same thread
        }
    });

    numbers.publish(1);

    EXPECT_THAT(seen, ElementsAre("n:1", "t:start", "t:one", "n:2"));
}

TEST(Streams, UnsubscribeWaitsForADeliveryRunningOnAnotherThread)
{
    Subject<int> subject;
    Flag entered;
    Flag unsubscribing;
    std::atomic<bool> finished { false };
    // Announces that the delivery has begun, then holds it open until the main thread is about to
    // unsubscribe.
    const Subscription subscription = subject.subscribe([&](int) {
        entered.raise();
        unsubscribing.wait();
        // Widen the window in which an unsubscribe that does not wait would return early.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    });

    std::thread publisher([&] { subject.publish(1); });
    entered.wait();
    // Raised before unsubscribe() because that call blocks until the callback ends. The other way
    // round, the callback would wait for this flag and this thread for the callback, and neither
    // would move.
    unsubscribing.raise();
    subscription.unsubscribe();
    // True only if unsubscribe() stayed blocked until the callback's last statement had run.
    EXPECT_TRUE(finished.load());
    publisher.join();

    subject.publish(2); // reaches nothing, and does not hang
    EXPECT_FALSE(subscription.isSubscribed());
}

// Publishers, subscribers and unsubscribers race on one subject and one behaviour. Checked: no two
// deliveries of one stream overlap (two threads publish on the subject); every subscription of the
// behaviour sees strictly increasing values (its first value, then later ones, nothing twice or out
// of order); a callback never runs after its unsubscribe returned.
TEST(Streams, ConcurrentPublishSubscribeAndUnsubscribe)
{
    constexpr int publications = 2000;
    constexpr int subscriptionsPerThread = 200;
    Subject<int> subject;
    Behavior<int> behavior(0);
    std::atomic<bool> subjectBusy { false };
    std::atomic<int> overlaps { 0 };
    std::atomic<int> orderFaults { 0 };
    std::atomic<int> lateCalls { 0 };

    subject.subscribe([&](int) {
        // exchange returns the old value, so true means another delivery was still between this
        // line and the reset below. The yield gives a second publisher a chance to enter that gap.
        if (subjectBusy.exchange(true))
            ++overlaps;
        std::this_thread::yield();
        subjectBusy = false;
    });

    std::vector<std::thread> threads;
    for (int p = 0; p < 2; ++p) {
        threads.emplace_back([&] {
            for (int i = 1; i <= publications; ++i)
                subject.publish(i);
        });
    }
    threads.emplace_back([&] {
        for (int i = 1; i <= publications; ++i)
            behavior.publish(i);
    });
    for (int c = 0; c < 2; ++c) {
        threads.emplace_back([&] {
            for (int n = 0; n < subscriptionsPerThread; ++n) {
                struct Probe {
                    int last = -1; // written by deliveries only, which never overlap
                    std::atomic<bool> ended { false };
                };
                // Shared by the loop and both callbacks, so a late delivery still finds a live
                // probe. The initial -1 lies below the behaviour's starting value of 0, so a first
                // delivery of 0 is not counted as a fault.
                auto probe = std::make_shared<Probe>();
                const Subscription onBehavior = behavior.subscribe([&, probe](int v) {
                    if (v <= probe->last)
                        ++orderFaults;
                    probe->last = v;
                    if (probe->ended)
                        ++lateCalls;
                });
                const Subscription onSubject = subject.subscribe([&, probe](int) {
                    if (probe->ended)
                        ++lateCalls;
                });
                std::this_thread::yield();
                onBehavior.unsubscribe();
                onSubject.unsubscribe();
                // Set only after both unsubscribe calls have returned, so a callback that reads
                // true is running later than allowed.
                probe->ended = true;
            }
        });
    }
    // All threads must finish before the counters are read and before the locals they capture by
    // reference are destroyed.
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(orderFaults.load(), 0);
    EXPECT_EQ(lateCalls.load(), 0);
    // One thread alone publishes on the behaviour, counting up, so its last value has to be 2000.
    EXPECT_EQ(behavior.value(), publications);
}

} // namespace
