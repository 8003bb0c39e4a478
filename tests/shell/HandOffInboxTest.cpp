// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HandOffInbox.h"

#include "support/Deadlines.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <thread>

namespace qoru::vael::ui {
namespace {

    using Lists = std::vector<std::vector<std::string>>;

    // Runs the message loop in 5 ms slices until done() holds, testing it between slices. After
    // ten seconds it returns false, so a lost delivery fails the test instead of hanging it.
    bool pump_until(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

    TEST(HandOffInboxTest, ListsBeforeOpeningWaitAndAllArriveInOrderOnTheMessageThread)
    {
        HandOffInbox inbox;
        inbox.deliver({ "early" });
        Lists received;
        bool onMessageThread = true;
        inbox.open([&](std::vector<std::string> list) {
            // The && keeps a failure: one list arriving on another thread leaves the flag false
            // for good.
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            received.push_back(std::move(list));
        });
        EXPECT_TRUE(received.empty()); // posted, never called inside open()
        std::thread listener([&] {
            inbox.deliver({ "a", "" });
            inbox.deliver({ "b" });
        });
        // Joining before the loop runs means both deliveries have been made, in a fixed order, by
        // the time the first list is handled.
        listener.join();
        ASSERT_TRUE(pump_until([&] { return received.size() == 3; }));
        EXPECT_EQ(received, (Lists { { "early" }, { "a", "" }, { "b" } }));
        EXPECT_TRUE(onMessageThread);
    }

    TEST(HandOffInboxTest, NothingArrivesAfterClosing)
    {
        HandOffInbox inbox;
        Lists received;
        inbox.open([&](std::vector<std::string> list) { received.push_back(std::move(list)); });
        // No loop has run yet, so this list is still pending when close() comes and must be
        // dropped there.
        inbox.deliver({ "posted before closing" });
        inbox.close();
        inbox.deliver({ "later" });
        bool marker = false;
        // Posted last, so once it has run, an earlier posted delivery would have run too; without
        // it, an empty result would prove nothing.
        juce::MessageManager::callAsync([&] { marker = true; });
        ASSERT_TRUE(pump_until([&] { return marker; }));
        EXPECT_TRUE(received.empty());
    }

} // namespace
} // namespace qoru::vael::ui
