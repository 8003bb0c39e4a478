// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ActivityLock.h"

#include "../base/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>

namespace qoru::platform {
namespace {

// Holds two locks with nested lifetimes and checks that the shared count follows them up and down,
// with one log line at each start and each end.
TEST(ActivityLock, CountsWhatIsHeldAndLogsBothEnds)
{
    testing::LogCapture log;
    // Counts are compared with this starting value, so locks held elsewhere in the process do not
    // matter.
    const std::size_t before = ActivityLock::held();
    std::optional<ActivityLock> first(std::in_place);
    {
        const ActivityLock second;
        EXPECT_EQ(ActivityLock::held(), before + 2);
    }
    EXPECT_EQ(ActivityLock::held(), before + 1);
    first.reset();
    EXPECT_EQ(ActivityLock::held(), before);
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "debug Prevent AppNap", "debug Prevent AppNap", "debug Allow AppNap", "debug Allow AppNap" }));
}

} // namespace
} // namespace qoru::platform
