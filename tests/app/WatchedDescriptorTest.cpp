// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WatchedDescriptor.h"

#include "MessageLoop.h"

#include <juce_events/juce_events.h>
// The framework's list of the descriptors its loop polls.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;
using testing::pump_until;

// An eventfd, made readable by `raise` and emptied by `take`.
class Counter {
public:
    Counter()
        : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
    }
    ~Counter() { ::close(fd_); }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    int fd() const { return fd_; }
    void raise() const
    {
        const std::uint64_t one = 1;
        ASSERT_EQ(::write(fd_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }
    void take() const
    {
        std::uint64_t count = 0;
        (void)::read(fd_, &count, sizeof count);
    }

private:
    const int fd_;
};

std::vector<int> polled()
{
    auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort(fds.begin(), fds.end());
    return fds;
}

// A few rounds of the loop after everything posted so far: long enough for any readiness to arrive.
void settle()
{
    ASSERT_TRUE(pump_posted());
    pump_until([] { return false; }, std::chrono::milliseconds(30));
}

TEST(WatchedDescriptor, EachReadableDescriptorRunsItsOwnCallbackWhileTheLoopPollsNoneOfThem)
{
    const auto before = polled();
    std::array<Counter, 3> counters;
    std::map<int, int> calls;
    std::vector<std::unique_ptr<WatchedDescriptor>> watches;
    for (const auto& counter : counters)
        watches.push_back(std::make_unique<WatchedDescriptor>(counter.fd(), [&calls, &counter](int fd) {
            EXPECT_EQ(fd, counter.fd());
            counter.take();
            ++calls[fd];
        }));
    EXPECT_EQ(polled(), before) << "the framework's loop polls nothing of ours";

    counters[1].raise();
    ASSERT_TRUE(pump_until([&] { return calls.size() == 1; }));
    settle();
    EXPECT_EQ(calls, (std::map<int, int> { { counters[1].fd(), 1 } }));

    counters[0].raise();
    counters[2].raise();
    ASSERT_TRUE(pump_until([&] { return calls.size() == 3; }));
    settle();
    EXPECT_EQ(calls,
        (std::map<int, int> { { counters[0].fd(), 1 }, { counters[1].fd(), 1 }, { counters[2].fd(), 1 } }));

    watches.clear();
    EXPECT_EQ(polled(), before);
    counters[0].raise();
    settle();
    EXPECT_EQ(calls[counters[0].fd()], 1);
}

TEST(WatchedDescriptor, AWatchEndedInsideACallbackIsNotCalledAgainEvenForAReadinessAlreadySeen)
{
    const auto before = polled();
    Counter first;
    Counter second;
    std::unique_ptr<WatchedDescriptor> watchFirst;
    std::unique_ptr<WatchedDescriptor> watchSecond;
    int calls = 0;
    // Both are readable in the same round; whichever runs first ends the other's watch.
    watchFirst = std::make_unique<WatchedDescriptor>(first.fd(), [&](int) {
        first.take();
        ++calls;
        watchSecond.reset();
    });
    watchSecond = std::make_unique<WatchedDescriptor>(second.fd(), [&](int) {
        second.take();
        ++calls;
        watchFirst.reset();
    });
    first.raise();
    second.raise();
    ASSERT_TRUE(pump_until([&] { return calls > 0; }));
    settle();
    EXPECT_EQ(calls, 1);
    ASSERT_NE(watchFirst == nullptr, watchSecond == nullptr);

    // The last watch ends itself from its own callback: the loop polls nothing of ours after.
    auto& survivor = watchFirst != nullptr ? watchFirst : watchSecond;
    const Counter& survivorCounter = watchFirst != nullptr ? first : second;
    survivor = std::make_unique<WatchedDescriptor>(survivorCounter.fd(), [&](int) {
        survivorCounter.take();
        ++calls;
        survivor.reset();
    });
    survivorCounter.raise();
    ASSERT_TRUE(pump_until([&] { return calls == 2; }));
    settle();
    EXPECT_EQ(polled(), before);

    // And a watch made afterwards works as the first did.
    Counter third;
    WatchedDescriptor watchThird(third.fd(), [&](int) {
        third.take();
        ++calls;
    });
    third.raise();
    EXPECT_TRUE(pump_until([&] { return calls == 3; }));
}

TEST(WatchedDescriptor, ACallbackThatLeavesItsDescriptorReadableIsCalledAgain)
{
    Counter counter;
    int calls = 0;
    WatchedDescriptor watch(counter.fd(), [&](int) {
        // Read on the third call only.
        if (++calls == 3)
            counter.take();
    });
    counter.raise();
    ASSERT_TRUE(pump_until([&] { return calls >= 3; }));
    settle();
    EXPECT_EQ(calls, 3) << "called until it read, and not after";
}

} // namespace
} // namespace qoru::vael::ui
