// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ConcurrentQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Counts live items, so the tests see what the queue destroyed.
struct Item {
    // The count is held by reference, so each test declares it before the queue and the items that
    // write to it.
    explicit Item(int v, int& liveCount)
        : value(v)
        , live(liveCount)
    {
        ++live;
    }
    virtual ~Item() { --live; }
    int value;
    int& live;
};

using Queue = qoru::ConcurrentQueue<Item, 256>;

TEST(ConcurrentQueue, HoldsExactlyItsCapacityInOrder)
{
    int live = 0;
    {
        Queue queue;
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(queue.push<Item>(i, live)) << i;
        // The queue holds 256 items numbered 0 to 255, so this one is the first without a slot. If
        // it lived on after the refusal, the count below would read 257.
        EXPECT_FALSE(queue.push<Item>(256, live)) << "a full queue must refuse";
        EXPECT_EQ(live, 256) << "the refused item is destroyed at once";

        for (int i = 0; i < 256; ++i) {
            const auto item = queue.pop();
            ASSERT_TRUE(item);
            EXPECT_EQ(item->value, i);
        }
        EXPECT_FALSE(queue.pop());
        EXPECT_TRUE(queue.empty());
    }
    EXPECT_EQ(live, 0);
}

TEST(ConcurrentQueue, DestroysWhatItStillHolds)
{
    int live = 0;
    {
        Queue queue;
        for (int i = 0; i < 10; ++i)
            queue.push(std::make_unique<Item>(i, live));
        // The popped item now belongs to this pointer and still counts as live, which leaves nine
        // for the queue's destructor. Zero after the scope needs both owners to destroy theirs.
        auto taken = queue.pop();
        EXPECT_EQ(live, 10);
    }
    EXPECT_EQ(live, 0);
}

TEST(ConcurrentQueue, RefusesNullAndStaysUnchanged)
{
    int live = 0;
    Queue queue;
    queue.push<Item>(1, live);
    try {
        queue.push(std::unique_ptr<Item>());
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "null items may not be placed in the queue");
    }
    const auto item = queue.pop();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->value, 1);
    // Exactly one item came out, so the refused push left no empty entry behind.
    EXPECT_FALSE(queue.pop());
}

} // namespace
