// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/TaskPool.h"

#include <gtest/gtest.h>
#include <pplx/pplxtasks.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace qoru::connect::testing {
namespace {

using namespace std::chrono_literals;

TEST(TaskPool, IsSetUpAtStartUpAndLaterCallsAreHarmless)
{
    EXPECT_TRUE(initialize_task_pool());
    EXPECT_TRUE(initialize_task_pool());
}

// The process ends while a chain of tasks is still under way: more links than the pool has threads,
// each queued only once the one before it is done. The last one still runs before the process is gone.
TEST(TaskPoolDeathTest, AChainUnderWayWhenTheProcessEndsRunsToItsEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto chain = pplx::create_task([] { std::this_thread::sleep_for(50ms); });
            for (int link = 0; link < 8; ++link) {
                chain = chain.then([] { std::this_thread::sleep_for(20ms); });
            }
            chain.then([] { std::fputs("the last task ran\n", stderr); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the last task ran");
}

} // namespace
} // namespace qoru::connect::testing
