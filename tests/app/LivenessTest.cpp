// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Liveness.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;

TEST(Liveness, WorkPostedFromAnotherThreadRunsOnTheMessageThreadWhileTheOwnerLives)
{
    Liveness liveness;
    const auto poster = liveness.poster();
    std::optional<std::thread::id> ranOn;
    std::thread([&] { poster.post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(Liveness, NothingRunsOnceTheOwnerIsGoneNotEvenWhatWasAlreadyQueued)
{
    auto ran = std::make_shared<int>(0);
    auto owner = std::make_unique<Liveness>();
    const auto poster = owner->poster();
    std::thread([&] { poster.post([ran] { ++*ran; }); }).join();
    owner->post([ran] { ++*ran; });
    owner.reset();
    // A handle kept by a device thread outlives its owner; what it posts then is dropped.
    std::thread([&] { poster.post([ran] { ++*ran; }); }).join();
    EXPECT_FALSE(poster.alive());
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(*ran, 0);
}

TEST(Liveness, EndedEarlyAndGuardedCallbacksDoNothing)
{
    Liveness liveness;
    int calls = 0;
    const auto guarded = liveness.guard(std::function<void(int)>([&](int n) { calls += n; }));
    guarded(2);
    liveness.post([&] { calls += 10; });
    liveness.end();
    guarded(3);
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(liveness.alive());
}

} // namespace
} // namespace qoru::vael::ui
