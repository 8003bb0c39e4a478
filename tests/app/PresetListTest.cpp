// SPDX-License-Identifier: GPL-3.0-or-later
// The presets cache and the two preset lists: the list base on rows of its own, the amplifier and
// factory lists on the real connection manager with simulated amplifiers.
#include "app/AmpPresetListViewModel.h"
#include "app/FactoryPresetListViewModel.h"
#include "app/PresetListViewModel.h"
#include "app/PresetsViewModel.h"

#include "AmpBench.h"
#include "MessageLoop.h"
#include "PresetRows.h"
#include "Recorders.h"
#include "device/VaelDeviceConnectionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using interface::AmpIndex;
using sim::AmpModel;
using testing::Emissions;
using testing::pump_posted;
using testing::pump_until;
using testing::ShownPresetRow;
using Removal = testing::SimulatedUsb::Removal;
using Selections = Emissions<int, bool, bool>;

// Exercises the preset lists at two levels. Tests of the list base fill it with rows_of() and read
// its selection and emissions directly; tests on PresetListsOnAmps let a simulated amplifier feed
// the presets cache and the lists, and pump the message loop until its reports have arrived.
// `Selections` records singleRowSelected as tuples whose second element is true for the user's
// choice and false for one reported by the amplifier. The row objects refer to this one registry,
// which lives until the process ends and so outlives them.
Resources& resources()
{
    static Resources registry;
    return registry;
}

// Makes new row objects on each call, named from "Preset 0" upwards. `empty` holds zero-based
// rows: rows_of(60, { 3, 7 }) gives 60 rows of which rows 3 and 7 are marked as empty slots.
std::vector<std::shared_ptr<PresetListItemObject>> rows_of(int count, const std::vector<int>& empty = {})
{
    std::vector<std::shared_ptr<PresetListItemObject>> rows;
    for (int row = 0; row < count; ++row)
        rows.push_back(std::make_shared<PresetListItemObject>(resources(), "Preset " + std::to_string(row),
            std::find(empty.begin(), empty.end(), row) != empty.end()));
    return rows;
}

// No row gives an empty set, which setItems takes as no selection.
juce::SparseSet<int> selecting(std::optional<int> row)
{
    return row ? SelectionViewModel::makeSingleRowSelection(*row) : juce::SparseSet<int> {};
}

// The row component a list makes and fills for `row`.
std::unique_ptr<ShownPresetRow> shown(PresetListViewModel& list, int row, juce::Component* reused = nullptr)
{
    // refreshComponentForRow takes over `reused` and hands back a component the caller owns, so
    // callers must release() their pointer before passing it in.
    std::unique_ptr<juce::Component> made(list.refreshComponentForRow(row, false, reused));
    auto* preset = dynamic_cast<ShownPresetRow*>(made.get());
    if (preset != nullptr)
        made.release();
    // Null when the list made no row or one of another type; in the latter case `made` still owns
    // the component and deletes it.
    return std::unique_ptr<ShownPresetRow>(preset);
}

// --- The list base ---

struct StepCase {
    const char* name;
    int rows;
    // The row selected before the step; none means that the list starts without a selection, and a
    // row beyond the list is allowed.
    std::optional<int> selected;
    // True calls upOnePreset, false downOnePreset.
    bool up;
    std::optional<int> expected; // none: no selection is made
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.name;
}

class Step : public ::testing::TestWithParam<StepCase> { };

TEST_P(Step, SelectsTheNeighbourAsTheUsersChoice)
{
    const auto& c = GetParam();
    PresetListViewModel list;
    list.setItems(rows_of(c.rows), selecting(c.selected));
    // Kept for the cases that expect no step: the selection must then be the same as before, not
    // merely empty.
    const auto before = list.selection();
    Selections selections(list.singleRowSelected);

    c.up ? list.upOnePreset() : list.downOnePreset();

    if (!c.expected) {
        EXPECT_TRUE(selections.calls.empty());
        EXPECT_EQ(list.selection(), before);
        return;
    }
    EXPECT_EQ(list.singleSelectedRow(), *c.expected);
    ASSERT_EQ(selections.calls.size(), 1u);
    // The step must be announced exactly once, and as the user's choice, which the true in second
    // place says.
    EXPECT_EQ(selections.calls[0], std::make_tuple(*c.expected, true, false));
}

// Up adds one and down subtracts one, wrapping at the ends: with 60 rows, 59 goes up to 0 and 0
// goes down to 59. Row 70 lies outside 0 to 59 and counts as no selection, so the step takes row
// 0. An empty list has no row to take and stays silent.
INSTANTIATE_TEST_SUITE_P(PresetList, Step,
    ::testing::Values(StepCase { "UpFromTheLastWrapsToTheFirst", 60, 59, true, 0 },
        StepCase { "DownFromTheFirstWrapsToTheLast", 60, 0, false, 59 },
        StepCase { "UpMovesToTheHigherNumber", 60, 7, true, 8 },
        StepCase { "DownMovesToTheLowerNumber", 60, 7, false, 6 },
        StepCase { "UpWithoutSelectionTakesTheFirst", 60, std::nullopt, true, 0 },
        StepCase { "DownWithoutSelectionTakesTheFirst", 60, std::nullopt, false, 0 },
        StepCase { "DownFromARowBeyondTheListTakesTheFirst", 60, 70, false, 0 },
        StepCase { "UpOnAnEmptyListDoesNothing", 0, std::nullopt, true, std::nullopt },
        StepCase { "DownOnAnEmptyListDoesNothing", 0, std::nullopt, false, std::nullopt }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PresetList, FirstEmptySlotOrElseTheSelectedOne)
{
    PresetListViewModel list;
    // Rows 3 and 7 are empty and row 12 is selected: the lowest empty row wins over the selection.
    list.setItems(rows_of(60, { 3, 7 }), selecting(12));
    EXPECT_EQ(list.firstEmptySlotOrCurrent(), AmpIndex(3));
    list.setItems(rows_of(60), selecting(12));
    EXPECT_EQ(list.firstEmptySlotOrCurrent(), AmpIndex(12));
    EXPECT_EQ(list.currentSlot(), 12);
    // Without a selection argument the earlier row 12 is dropped. With no empty slot either,
    // nothing is left to fall back on and the answer is -1.
    list.setItems(rows_of(60));
    EXPECT_EQ(list.firstEmptySlotOrCurrent(), AmpIndex(-1));
    EXPECT_EQ(list.currentSlot(), -1);
}

TEST(PresetList, FillsARowAndReReadsItsObjectOnlyWhenItIsAnotherOne)
{
    PresetListViewModel list(testing::make_preset_row);
    auto rows = rows_of(5);
    // The name is UTF-8 in a std::string; the list has to decode it as such for the comparison
    // with fromUTF8 below to hold.
    rows[3]->name = "Grün Lead";
    list.setItems(rows);
    list.editMode.set(true); // rows of this list cannot be cleared or moved

    auto row = shown(list, 3);
    ASSERT_NE(row, nullptr);
    // The shown number is the slot index plus one, so row 3 shows 4.
    EXPECT_EQ(row->number, 4);
    EXPECT_EQ(row->shownName, juce::String::fromUTF8("Grün Lead"));
    // ShownPresetRow starts with dirty set to true, so false here proves that the list called
    // setDirty.
    EXPECT_FALSE(row->dirty);
    EXPECT_FALSE(row->editing);
    EXPECT_EQ(row->row.value(), 3);
    EXPECT_EQ(row->presetObject.value(), rows[3]);
    // Both start at the opposite of the usual component state, so that `children` turning true
    // comes from the call. True means that clicks reach the row's child components.
    bool self = true;
    bool children = false;
    row->getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(children);

    testing::Counted objects(row->presetObject);
    // The same component is filled again. Row 3 brings the object it already holds, so
    // presetObject stays silent; row 4 brings another object and announces it once.
    row = shown(list, 3, row.release());
    EXPECT_EQ(objects.count, 0);
    row = shown(list, 4, row.release());
    EXPECT_EQ(objects.count, 1);
    EXPECT_EQ(row->number, 5);
}

TEST(PresetList, MakesNoRowsUntilItHasAFactory)
{
    PresetListViewModel list;
    list.setItems(rows_of(2));
    EXPECT_EQ(shown(list, 0), nullptr);
    // The factory takes effect at the next request for a row; the items need not be set again.
    list.setRowFactory(testing::make_preset_row);
    EXPECT_NE(shown(list, 0), nullptr);
}

// --- The cache and the lists on simulated amplifiers ---

class PresetListsOnAmps : public testing::AmpBench {
protected:
    void SetUp() override
    {
        AmpBench::SetUp();
        // The bench runs before the lists exist, but no amplifier is plugged yet, so they start
        // out empty.
        start();
        build();
    }
    void TearDown() override
    {
        destroy();
        AmpBench::TearDown();
    }

    // The amplifier list is made from the cache, so the cache comes first.
    void build()
    {
        presets = std::make_unique<PresetsViewModel>(*manager);
        ampList = std::make_unique<AmpPresetListViewModel>(
            *manager, *presets, resources(), testing::make_preset_row);
        factoryList
            = std::make_unique<FactoryPresetListViewModel>(*manager, resources(), testing::make_preset_row);
    }
    // Runs in the reverse order of build(), so that the amplifier list never outlives the cache. A
    // test may call it early while an amplifier is still connected; the call from TearDown then
    // finds null pointers and does nothing.
    void destroy()
    {
        factoryList.reset();
        ampList.reset();
        presets.reset();
    }

    // Null when the manager has no current facade. The tests dereference the result without a
    // check, so they call this only after connected().
    std::shared_ptr<interface::VaelDeviceBase> facade() const { return manager->currentVaelDevice().lock(); }

    // Connects `model` and waits until the amplifier list shows its slots.
    sim::SimAmp::Plugged<sim::NormalModeAmp> connected(AmpModel model)
    {
        // The waits below use EXPECT, not ASSERT, because ASSERT can only be used in functions
        // that return void.
        auto amp = plug(model);
        EXPECT_TRUE(waitSynchronised(model));
        EXPECT_TRUE(pump_until([&] { return ampList->items().size() == 60; }));
        return amp;
    }

    // Lets the amplifier select `slot` from its panel and runs what the lists posted for it.
    void selectOnPanel(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp, int slot)
    {
        // Subscribed after the lists, so the lists have posted the report once this sees it.
        std::atomic<bool> reported { false };
        // Only its address matters: it identifies the subscription and must be the same when
        // unsubscribing.
        int token = 0;
        facade()->observable().subscribeSelectedPresetIndex(
            &token, [&](const interface::PresetListInfo& info) {
                // Reports of other slots are passed over, so a late report from the connection
                // cannot end the wait.
                if (info.index == AmpIndex(slot))
                    reported = true;
            });
        amp.amp->loadPresetFromPanel(slot);
        EXPECT_TRUE(pump_until([&] { return reported.load(); }));
        // The callback refers to locals of this function, so it must be unsubscribed before they
        // go, also when the wait has timed out.
        facade()->observable().unsubscribe(&token);
        EXPECT_TRUE(pump_posted());
    }

    std::unique_ptr<PresetsViewModel> presets;
    std::unique_ptr<AmpPresetListViewModel> ampList;
    std::unique_ptr<FactoryPresetListViewModel> factoryList;
};

TEST_F(PresetListsOnAmps, FillAfterASynchronisationAndFollowThePresetChosenOnTheAmplifier)
{
    // Even with posted calls run, both lists and the factory bank stay empty until an amplifier
    // has connected.
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(ampList->items().empty());
    EXPECT_TRUE(factoryList->items().empty());
    EXPECT_EQ(factoryList->currentSlot(), -1);
    EXPECT_TRUE(presets->presetsForBank(PresetBank::Factory).empty());
    EXPECT_TRUE(presets->presetsForBank(static_cast<PresetBank>(2)).empty());
    // Subscribed before the connection, so that it would catch a selection announced while the
    // factory list is first filled.
    Selections factorySelections(factoryList->singleRowSelected);

    const auto amp = connected(AmpModel::BrantorVX25);
    const auto& cached = presets->presets.value();
    ASSERT_EQ(cached.size(), 60u);
    for (std::size_t slot = 0; slot < cached.size(); ++slot) {
        EXPECT_EQ(ampList->items()[slot]->name, cached[slot].presetInfo().displayName());
        EXPECT_EQ(ampList->items()[slot]->empty, cached[slot].isEmpty());
        EXPECT_FALSE(ampList->items()[slot]->dirty);
    }
    EXPECT_EQ(shown(*ampList, 59)->number, 60);
    // The rows can be there before the selection, so the current slot needs a wait of its own.
    EXPECT_TRUE(pump_until([&] { return ampList->currentSlot() == facade()->currentAmpIndex().index; }));

    const auto& factory = facade()->factoryPresets();
    ASSERT_TRUE(pump_until([&] { return factoryList->items().size() == factory.size(); }));
    EXPECT_EQ(factoryList->items()[0]->name, factory[0].presetInfo().displayName());
    // The first fill selects row 0, although nothing was selected before.
    EXPECT_EQ(factoryList->currentSlot(), 0);
    EXPECT_TRUE(factorySelections.calls.empty()); // a rebuild stages nothing
    EXPECT_EQ(presets->presetsForBank(PresetBank::Factory).size(), factory.size());
    EXPECT_EQ(presets->presetsForBank(PresetBank::Amp).size(), 60u);

    Selections selections(ampList->singleRowSelected);
    selectOnPanel(amp, 12);
    EXPECT_EQ(ampList->currentSlot(), 12);
    ASSERT_FALSE(selections.calls.empty());
    // Only the last emission is checked: it carries slot 12, and the false in second place marks
    // it as coming from the amplifier.
    EXPECT_EQ(selections.calls.back(), std::make_tuple(12, false, false));
}

TEST_F(PresetListsOnAmps, AKeyboardSelectionWaitingForItsLoadIsNotPulledBackByTheAmplifier)
{
    const auto amp = connected(AmpModel::BrantorVX25);
    ampList->selectSingleRow(5, true);
    // While this is set, a report of another slot must leave the selection alone: the amplifier
    // goes to 12 and the list stays on 5.
    ampList->selectionPending.set(true);
    selectOnPanel(amp, 12);
    EXPECT_EQ(ampList->currentSlot(), 5);

    // Reports are followed again from here on, so the next one takes the list from 5 to 20.
    ampList->selectionPending.set(false);
    selectOnPanel(amp, 20);
    EXPECT_EQ(ampList->currentSlot(), 20);
}

TEST_F(PresetListsOnAmps, ARebuildKeepsAValidSelectionAndOnlyAListOfEverySlotIsShown)
{
    connected(AmpModel::DravikVX25);
    ampList->selectSingleRow(7, true);
    // This copy keeps the old row objects alive, so a new object cannot reuse an old address and
    // the inequality below really shows a rebuild.
    const auto shownBefore = ampList->items();
    // Attached after row 7 was selected, so that selection is not among the recorded calls.
    Selections selections(ampList->singleRowSelected);
    testing::Counted rebuilt(ampList->modelChanged);

    presets->presets.set(presets->presets.value()); // an equal report is a report
    EXPECT_EQ(rebuilt.count, 1);
    EXPECT_NE(ampList->items()[0], shownBefore[0]);
    EXPECT_EQ(ampList->currentSlot(), 7);

    const auto everySlot = presets->presets.value();
    // With 59 presets the report is not a full one: the list is not rebuilt and keeps showing its
    // 60 rows.
    auto fewer = everySlot;
    fewer.pop_back();
    presets->presets.set(fewer);
    EXPECT_EQ(rebuilt.count, 1);
    EXPECT_EQ(ampList->items().size(), 60u);

    // Clears the selection, which is itself announced. The full report that follows rebuilds the
    // list but must not choose a row.
    ampList->selectSingleRow(-1, false);
    presets->presets.set(everySlot);
    EXPECT_EQ(rebuilt.count, 2);
    EXPECT_TRUE(ampList->selection().isEmpty());
    EXPECT_EQ(selections.calls.size(), 1u); // only the test's own -1
}

TEST_F(PresetListsOnAmps, ADisconnectionEmptiesTheAmplifierListAndLeavesTheFactoryList)
{
    // Repeated so that the lists have to fill and empty again on a manager that has already seen a
    // disconnection.
    for (int connection = 0; connection < 3; ++connection) {
        const auto amp = connected(AmpModel::BrantorVX25);
        ASSERT_TRUE(pump_until([&] { return !factoryList->items().empty(); }));
        const auto factoryRows = factoryList->items();
        usb.unplug(amp, Removal::named);
        ASSERT_TRUE(waitDisconnected());
        ASSERT_TRUE(pump_until([&] { return ampList->items().empty(); }));
        // The vectors hold shared pointers, so equality means the very same row objects, not just
        // equal names.
        EXPECT_EQ(factoryList->items(), factoryRows);
        // The cache asks for the factory presets of a connected amplifier and has none now, while
        // the factory list keeps the rows it built.
        EXPECT_TRUE(presets->presetsForBank(PresetBank::Factory).empty());
        // The device model reports an empty list when it processes the disconnection.
        EXPECT_TRUE(pump_until([&] { return presets->presets.value().empty(); }));
    }

    connected(AmpModel::BrantorVX25);
    // One report must give one rebuild. A subscription left over from one of the three earlier
    // connections would make it more.
    testing::Counted rebuilt(ampList->modelChanged);
    presets->presets.set(presets->presets.value());
    EXPECT_EQ(rebuilt.count, 1);
}

TEST_F(PresetListsOnAmps, RowRequestsComeOutOfTheAmplifierListAndEditModeShowsTheRowControls)
{
    connected(AmpModel::BrantorVX25);
    Emissions<const AmpIndex&> clears(ampList->clearRequested);
    Emissions<std::vector<int>, int> drops(ampList->rowsDropped);
    Emissions<int, const juce::MouseEvent&> drags(ampList->dragStarted);

    // The signals are emitted on the row objects, as a row would do; the list has to pass them on
    // under its own signals with the arguments unchanged.
    ampList->items()[4]->clearRequested(AmpIndex(4));
    ampList->items()[10]->rowsDropped({ 2, 3 }, 11);
    juce::Component handle;
    // A juce::MouseEvent needs a component as its target and its origin; `handle` serves as both
    // and must outlive the emission.
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
        0.0f, 0.0f, &handle, &handle, juce::Time(), {}, juce::Time(), 1, false);
    ampList->items()[6]->dragStarted(6, press);
    EXPECT_EQ(clears.calls, (std::vector { std::make_tuple(AmpIndex(4)) }));
    EXPECT_EQ(drops.calls, (std::vector { std::make_tuple(std::vector { 2, 3 }, 11) }));
    ASSERT_EQ(drags.calls.size(), 1u);
    // Only the row is compared; the recorder keeps its own copy of the mouse event.
    EXPECT_EQ(std::get<0>(drags.calls[0]), 6);

    // Each call makes a new component, so what it shows is the list's edit mode at that moment.
    EXPECT_FALSE(shown(*ampList, 4)->editing);
    ampList->editMode.set(true);
    EXPECT_TRUE(shown(*ampList, 4)->editing);
    ASSERT_TRUE(pump_until([&] { return !factoryList->items().empty(); }));
    // Factory rows cannot be cleared or moved, so they show no controls even with edit mode on.
    factoryList->editMode.set(true);
    EXPECT_FALSE(shown(*factoryList, 0)->editing);
}

TEST_F(PresetListsOnAmps, ListsThatAreGoneHearNothingOfLaterConnectionsAndReports)
{
    auto amp = connected(AmpModel::BrantorVX25);
    // Done while the amplifier is connected, when the lists and the cache still have subscriptions
    // to give up.
    destroy();
    // A panel choice, a removal and a new connection follow, each of which would reach a
    // subscription left behind. No list remains to be inspected, so the checks cover just the
    // connections and the running of posted calls.
    amp.amp->loadPresetFromPanel(3);
    usb.unplug(amp, Removal::named);
    ASSERT_TRUE(waitDisconnected());
    const auto next = plug(AmpModel::DravikVX25);
    ASSERT_TRUE(waitSynchronised(AmpModel::DravikVX25));
    ASSERT_TRUE(pump_posted());
}

} // namespace
} // namespace qoru::vael::ui
