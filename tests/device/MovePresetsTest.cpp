// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/MovePresets.h"

#include "link/events/ShiftPresetEvent.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace qoru::vael::interface {
namespace {

using Shift = std::pair<int, int>;

// Checks MovePresets by replaying its plans on a simulated eight-slot list. A MoveCase supplies
// the selection, the target and the expectations; the parameterised test turns the returned events
// into from/to pairs, applies them one by one with applyShift, then compares the pairs and, where
// given, the final order. A separate test checks how split divides a selection around the target.
struct MoveCase {
    std::string name;
    std::vector<int> selection;
    int target;
    std::vector<Shift> plan;
    /// Presets by slot after the plan ran on slots 0..7 holding presets 0..7; empty: not checked.
    std::vector<int> after;
};

// How the amplifier and the model's preset list apply one shift.
void applyShift(std::vector<int>& slots, int from, int to)
{
    const int preset = slots[static_cast<std::size_t>(from)];
    slots.erase(slots.begin() + from);
    // `to` names a gap in the list as it was before the erase, so removing a preset below it pulls
    // that gap down by one. Shift { 2, 6 } therefore lands preset 2 at index 5, just before preset
    // 6.
    slots.insert(slots.begin() + (from < to ? to - 1 : to), preset);
}

class MovePlan : public ::testing::TestWithParam<MoveCase> { };

TEST_P(MovePlan, ShiftsInOrderAndLandsTheBlock)
{
    const auto& c = GetParam();
    std::vector<AmpIndex> selection(c.selection.begin(), c.selection.end());

    const auto plan = MovePresets().movePresets(selection, c.target);

    std::vector<Shift> shifts;
    std::vector<int> slots(8);
    std::iota(slots.begin(), slots.end(), 0);
    for (const auto& event : plan) {
        ASSERT_NE(event, nullptr);
        const auto* shift = ni::type_cast<events::ShiftPresetEvent>(event.get());
        ASSERT_NE(shift, nullptr) << "every entry of a plan is a shift";
        shifts.emplace_back(
            static_cast<int>(shift->firstSlot.index), static_cast<int>(shift->secondSlot.index));
        // Later shifts use positions in the list that earlier ones left behind. In WorkedExample,
        // { 5, 3 } and { 6, 4 } give 0, 1, 2, 5, 6, 3, 4, 7, and { 1, 3 } then moves preset 1 to
        // index 2.
        applyShift(slots, shifts.back().first, shifts.back().second);
    }
    EXPECT_EQ(shifts, c.plan);
    if (!c.after.empty()) {
        EXPECT_EQ(slots, c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(MovePresets, MovePlan,
    ::testing::Values(MoveCase { "WorkedExample", { 5, 1, 6 }, 3, { { 5, 3 }, { 6, 4 }, { 1, 3 } },
                          { 0, 2, 1, 5, 6, 3, 4, 7 } },
        MoveCase { "EmptySelection", {}, 3, {}, {} },
        MoveCase { "AlreadyAtTarget", { 3, 4 }, 3, {}, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        MoveCase { "AlreadyBeforeTarget", { 3, 4 }, 5, {}, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        MoveCase {
            "TargetInsideSelection", { 2, 4, 6 }, 4, { { 6, 5 }, { 2, 4 } }, { 0, 1, 3, 2, 4, 6, 5, 7 } },
        MoveCase { "OneSlotForward", { 6 }, 2, { { 6, 2 } }, { 0, 1, 6, 2, 3, 4, 5, 7 } },
        MoveCase { "OneSlotBack", { 2 }, 6, { { 2, 6 } }, { 0, 1, 3, 4, 5, 2, 6, 7 } },
        MoveCase { "DuplicatesBeforeTarget", { 3, 3 }, 5, { { 3, 5 } }, {} },
        MoveCase { "DuplicatesAfterTarget", { 3, 3 }, 1, { { 3, 1 }, { 3, 2 } }, {} },
        MoveCase { "UnsortedSelectionAcrossTarget", { 7, 0, 4 }, 4, { { 7, 5 }, { 0, 4 } },
            { 1, 2, 3, 0, 4, 7, 5, 6 } }),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(MovePresetsSplit, SortsAndKeepsDuplicatesOnTheirSide)
{
    std::vector<AmpIndex> atOrAfter;
    std::vector<AmpIndex> before;
    MovePresets().split({ 6, 1, 3, 1, 3 }, 3, atOrAfter, before);
    // A slot equal to the target belongs to the at-or-after side; both lists come out ascending
    // with repeats kept.
    EXPECT_EQ(atOrAfter, (std::vector<AmpIndex> { 3, 3, 6 }));
    EXPECT_EQ(before, (std::vector<AmpIndex> { 1, 1 }));
}

} // namespace
} // namespace qoru::vael::interface
