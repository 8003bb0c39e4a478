// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PresetListModel.h"
#include "model/MutablePresetInfo.h"
#include "model/MutablePresetListModel.h"
#include "model/MutableSignalChainModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qoru::vael::interface::PresetName;
using qoru::vael::model::MutablePresetInfo;
using qoru::vael::model::MutableSignalChainModel;
using qoru::vael::model::ParameterModelBase;
using qoru::vael::model::PresetListModel;
using qoru::vael::model::SignalChainModel;
using ::testing::ElementsAre;

// Builds a preset that differs from the empty one by name only. The deep copy gives it parameters
// of its own, so changing a value in one list slot cannot reach the shared empty preset or another
// slot. The preset info is copied out, renamed and set back, because editing the copy alone would
// not change the preset.
SignalChainModel named(const std::string& name)
{
    MutableSignalChainModel preset(SignalChainModel::emptyBrantorVX().copy());
    MutablePresetInfo info(preset.presetInfo());
    info.presetName(std::make_unique<PresetName>(name, name));
    preset.presetInfo(info);
    return preset;
}

// Reduces a list to its display names in slot order, which is enough to compare whole lists, since
// eightPresets gives each slot a different name.
std::vector<std::string> names(const PresetListModel& list)
{
    std::vector<std::string> result;
    for (const SignalChainModel& preset : list.presetList())
        result.push_back(preset.presetInfo().presetName().displayName());
    return result;
}

// Returns the live parameter object and not a copy: equal pointers prove that two presets share
// it, and a write through the pointer changes the preset even when that is const. Nodes without a
// visible parameter are skipped, and null means that no node has one.
std::shared_ptr<ParameterModelBase> firstParameter(const SignalChainModel& preset)
{
    for (const auto& node : preset.nodeModelChainer()) {
        if (node.parameters().visibleCount() > 0)
            return node.parameters().visibleForIndex(0).lock();
    }
    return nullptr;
}

/// Slots p0 to p7.
PresetListModel eightPresets()
{
    PresetListModel list;
    for (int i = 0; i < 8; ++i)
        list.pushBack(named("p" + std::to_string(i)));
    return list;
}

// One operation on a fresh list of eight, with the complete order expected afterwards, so slots
// that should have stayed put are checked too.
struct ListCase {
    const char* name;
    std::function<void(PresetListModel&)> operation;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise it would
// fall back to dumping the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class PresetListOperation : public ::testing::TestWithParam<ListCase> { };

TEST_P(PresetListOperation, LeavesTheSlotsInOrder)
{
    PresetListModel list = eightPresets();
    GetParam().operation(list);
    EXPECT_EQ(names(list), GetParam().expected);
}

// The second argument of move is a position in the list as it was before the move, and the preset
// goes in front of whatever is there. move(2, 5) therefore puts p2 before p5, which leaves it in
// slot 4, and move(3, 4) changes nothing. Position 8 means the end of the list.
INSTANTIATE_TEST_SUITE_P(Slots, PresetListOperation,
    ::testing::Values(ListCase { "MoveDownInsertsBefore", [](PresetListModel& l) { l.move(5, 2); },
                          { "p0", "p1", "p5", "p2", "p3", "p4", "p6", "p7" } },
        ListCase { "MoveUpInsertsBefore", [](PresetListModel& l) { l.move(2, 5); },
            { "p0", "p1", "p3", "p4", "p2", "p5", "p6", "p7" } },
        ListCase { "MoveFirstToEnd", [](PresetListModel& l) { l.move(0, 8); },
            { "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p0" } },
        ListCase { "MoveLastToFront", [](PresetListModel& l) { l.move(7, 0); },
            { "p7", "p0", "p1", "p2", "p3", "p4", "p5", "p6" } },
        ListCase { "MoveOntoItself", [](PresetListModel& l) { l.move(3, 3); },
            { "p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7" } },
        ListCase { "MoveInFrontOfNext", [](PresetListModel& l) { l.move(3, 4); },
            { "p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7" } },
        ListCase { "Swap", [](PresetListModel& l) { l.swap(1, 6); },
            { "p0", "p6", "p2", "p3", "p4", "p5", "p1", "p7" } },
        ListCase { "SwapWithItself", [](PresetListModel& l) { l.swap(2, 2); },
            { "p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7" } },
        ListCase { "ReplaceLast", [](PresetListModel& l) { l.replace(7, named("new")); },
            { "p0", "p1", "p2", "p3", "p4", "p5", "p6", "new" } }),
    [](const ::testing::TestParamInfo<ListCase>& param) { return std::string(param.param.name); });

// The message is compared as a whole, so rewording an exception in the model means changing it
// here too.
struct BoundsCase {
    const char* name;
    std::function<void(PresetListModel&)> operation;
    const char* message;
};

void PrintTo(const BoundsCase& c, std::ostream* os)
{
    *os << c.name;
}

class PresetListBounds : public ::testing::TestWithParam<BoundsCase> { };

// The names are taken before the call and compared after it, which shows that the bounds check
// comes before any change to the list. An exception that is not a std::runtime_error escapes the
// handler and fails the test.
TEST_P(PresetListBounds, ThrowsAndChangesNothing)
{
    PresetListModel list = eightPresets();
    const std::vector<std::string> before = names(list);
    try {
        GetParam().operation(list);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    EXPECT_EQ(names(list), before);
}

// Slots run from 0 to 7. A move may also go to 8, the end, so its first bad destination is 9,
// while 8 is already out of range as a source. The JSON case expects the text of signalChainModel,
// not one naming jsonStringForSlot.
INSTANTIATE_TEST_SUITE_P(Slots, PresetListBounds,
    ::testing::Values(BoundsCase { "ReplaceNoSlot", [](PresetListModel& l) { l.replace(-1, named("x")); },
                          "PresetListModel::replace out of bounds" },
        BoundsCase { "ReplacePastEnd", [](PresetListModel& l) { l.replace(8, named("x")); },
            "PresetListModel::replace out of bounds" },
        BoundsCase {
            "SwapNoSlot", [](PresetListModel& l) { l.swap(0, -1); }, "PresetListModel::swap out of bounds" },
        BoundsCase {
            "SwapPastEnd", [](PresetListModel& l) { l.swap(8, 0); }, "PresetListModel::swap out of bounds" },
        BoundsCase { "MoveFromNoSlot", [](PresetListModel& l) { l.move(-1, 0); },
            "PresetListModel::move out of bounds" },
        BoundsCase {
            "MoveFromEnd", [](PresetListModel& l) { l.move(8, 0); }, "PresetListModel::move out of bounds" },
        BoundsCase { "MoveToPastEnd", [](PresetListModel& l) { l.move(0, 9); },
            "PresetListModel::move out of bounds" },
        BoundsCase { "ReadNoSlot", [](PresetListModel& l) { (void)l.signalChainModel(-1); },
            "PresetListModel::signalChainModel out of bounds" },
        BoundsCase { "ReadPastEnd", [](PresetListModel& l) { (void)l.signalChainModel(8); },
            "PresetListModel::signalChainModel out of bounds" },
        BoundsCase { "JsonPastEnd", [](PresetListModel& l) { (void)l.jsonStringForSlot(8); },
            "PresetListModel::signalChainModel out of bounds" }),
    [](const ::testing::TestParamInfo<BoundsCase>& param) { return std::string(param.param.name); });

// Every slot of every move and swap of a list of eight: the slot the helpers name holds the same
// preset after the operation as the slot before it.
TEST(PresetListModel, TheSlotAfterAMoveOrASwapHoldsThePresetItHeldBefore)
{
    using qoru::vael::interface::AmpIndex;
    const auto before = names(eightPresets());
    for (int from = 0; from < 8; ++from) {
        // The destination includes 8 because a move may go to the end of the list.
        for (int to = 0; to <= 8; ++to) {
            PresetListModel moved = eightPresets();
            moved.move(from, to);
            const auto after = names(moved);
            for (int slot = 0; slot < 8; ++slot) {
                // For move(2, 5) slot 2 becomes 4, slots 3 and 4 each drop by one, and slot 5
                // stays where it is.
                const AmpIndex found = PresetListModel::slotAfterMove(slot, from, to);
                // Stops before the cast below, where a negative index would turn into a huge
                // unsigned one.
                ASSERT_TRUE(found.isSlot() && found.index < 8);
                EXPECT_EQ(
                    after[static_cast<std::size_t>(found.index)], before[static_cast<std::size_t>(slot)])
                    << "move " << from << " to " << to << ", slot " << slot;
            }
            // A swap needs a real slot on both sides, so the end position is left out.
            if (to == 8)
                continue;
            // The move has already reordered the other list, so the swap starts from a new one.
            PresetListModel swapped = eightPresets();
            swapped.swap(from, to);
            const auto exchanged = names(swapped);
            for (int slot = 0; slot < 8; ++slot) {
                const AmpIndex found = PresetListModel::slotAfterSwap(slot, from, to);
                EXPECT_EQ(
                    exchanged[static_cast<std::size_t>(found.index)], before[static_cast<std::size_t>(slot)])
                    << "swap " << from << " and " << to << ", slot " << slot;
            }
        }
    }
    // An index of -1 names no slot and comes back unchanged.
    EXPECT_EQ(PresetListModel::slotAfterMove(-1, 0, 3), AmpIndex(-1));
    EXPECT_EQ(PresetListModel::slotAfterSwap(-1, 0, 3), AmpIndex(-1));
}

TEST(PresetListModel, ReadsSlotsAndClears)
{
    PresetListModel list = eightPresets();
    EXPECT_EQ(list.signalChainModel(7).presetInfo().presetName().displayName(), "p7");
    EXPECT_EQ(list.jsonStringForSlot(2), list.signalChainModel(2).serializeToString());
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    // Clearing a list that is already empty is allowed and leaves it empty.
    list.clear();
    EXPECT_EQ(list.size(), 0u);
}

TEST(PresetListModel, CopyIsDeepWhileOrdinaryCopiesShareParameters)
{
    PresetListModel list = eightPresets();
    const std::shared_ptr<ParameterModelBase> original = firstParameter(list.signalChainModel(0));
    ASSERT_NE(original, nullptr);
    const double before = original->normalizedValue();
    // Picks a value at least 0.4 away from the current one, so a write that leaked into the
    // original could not go unnoticed.
    const double changed = before < 0.5 ? 0.9 : 0.1;

    const PresetListModel deep = list.copy();
    EXPECT_EQ(names(deep), names(list));
    // The deep copy is const, yet its parameter can be written, because the preset hands out a
    // pointer to a non-const object.
    firstParameter(deep.signalChainModel(0))->normalizedValue(changed);
    EXPECT_EQ(original->normalizedValue(), before);

    const PresetListModel ordinary = list; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(firstParameter(ordinary.signalChainModel(0)), original);
    PresetListModel other;
    // Adding a preset to another list stores an ordinary copy, which keeps sharing its parameters
    // with the source. The same holds for replace below, where slot 1 first holds an unrelated
    // preset.
    other.pushBack(list.signalChainModel(0));
    EXPECT_EQ(firstParameter(other.signalChainModel(0)), original);
    other.pushBack(named("x"));
    other.replace(1, list.signalChainModel(0));
    EXPECT_EQ(firstParameter(other.signalChainModel(1)), original);
}

} // namespace
