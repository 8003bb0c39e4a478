// SPDX-License-Identifier: GPL-3.0-or-later
// Selection and list view models: the selection signals, row objects, row components and edit mode.
#include "toolkit/list/ListViewModel.h"
#include "toolkit/list/PresetListItemObject.h"
#include "toolkit/list/SelectionViewModel.h"
#include "toolkit/list/SimpleListViewModel.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;

// A text row as the list rows of the toolkit are: follows rowsSelectable through attach.
class TextRow : public juce::Component {
public:
    Property<bool> selected;
    juce::String text;
    // Counts calls of attach, which lets a test tell a reused row, still at 1, from one that was
    // set up again.
    int attachments = 0;

    void item(juce::String shown) { text = std::move(shown); }
    // The handler covers later changes and the last statement applies the present value, so the
    // row is right before any change is announced. Both must use the same negation.
    void attach(SignalSource<void(const bool&)>& selectable, bool current, bool clickableChildren)
    {
        ++attachments;
        // The connection is a member because the handler uses this: it must not outlive the row. A
        // second attach would replace the first connection.
        follow_ = selectable.connect([this, clickableChildren](const bool& value) {
            // A selectable row has to let clicks through to the list box behind it, so true here
            // means the row itself intercepts none; clickableChildren decides separately for its
            // children.
            setInterceptsMouseClicks(!value, clickableChildren);
        });
        setInterceptsMouseClicks(!current, clickableChildren);
    }

private:
    ScopedConnection follow_;
};

bool takesClicks(juce::Component& row)
{
    bool self = false;
    bool children = false;
    row.getInterceptsMouseClicks(self, children);
    return self;
}

// Every selection announcement, as text: "changed{2,5-6}:user:key single2:user:key".
struct SelectionTrace {
    explicit SelectionTrace(SelectionViewModel& model)
    {
        connections.push_back(
            model.selectionChanged.connect([this](const juce::SparseSet<int>& rows, bool user, bool key) {
                std::string set;
                // Ranges end one past their last row, so 5 to 7 is written 5-6 and a range of one
                // row is written as a single number.
                for (const auto& range : rows.getRanges())
                    set += (set.empty() ? "" : ",") + std::to_string(range.getStart())
                        + (range.getLength() > 1 ? "-" + std::to_string(range.getEnd() - 1) : "");
                add("changed{" + set + "}" + flags(user, key));
            }));
        connections.push_back(model.singleRowSelected.connect([this](int row, bool user, bool key) {
            add("single" + std::to_string(row) + flags(user, key));
        }));
    }
    static std::string flags(bool user, bool key)
    {
        return std::string(user ? ":user" : ":model") + (key ? ":key" : "");
    }
    void add(const std::string& entry) { text += (text.empty() ? "" : " ") + entry; }

    std::string text;
    std::vector<ScopedConnection> connections;
};

// A list of text rows that records what its hooks were asked.
class RecordingModel : public SimpleListViewModel<SimpleListItemObject, TextRow> {
public:
    // Counts selections that came through the view's call of selection; selectSingleRow and
    // fireSelectionChanged leave it alone.
    int hookCalls = 0;
    std::vector<int> deleteAsked;
    // Refuses every row until a test replaces it, so edit mode alone marks no row as editable.
    std::function<bool(int)> deletable = [](int) { return false; };
    std::vector<bool> editingSeen;

    void onViewUpdatedSelection(const juce::SparseSet<int>&) override { ++hookCalls; }
    bool canDeleteRow(int row) override
    {
        deleteAsked.push_back(row);
        return deletable(row);
    }
    void updateRowContent(int row, bool selected, TextRow& item, std::shared_ptr<SimpleListItemObject> object,
        bool editing) override
    {
        // The flag is noted before the base class fills in the row, which still has to run for the
        // text and selected to be set.
        editingSeen.push_back(editing);
        SimpleListViewModel::updateRowContent(row, selected, item, std::move(object), editing);
    }

    void fill(std::vector<std::string> texts, juce::SparseSet<int> selection = {})
    {
        std::vector<std::shared_ptr<SimpleListItemObject>> objects;
        for (auto& text : texts)
            objects.push_back(
                std::make_shared<SimpleListItemObject>(SimpleListItemObject { std::move(text) }));
        setItems(std::move(objects), std::move(selection));
    }
};

// Takes half-open ranges in any order; the set merges those that overlap, so 2 to 5 with 3 to 7
// holds rows 2 to 6.
juce::SparseSet<int> rowsOf(std::vector<juce::Range<int>> ranges)
{
    juce::SparseSet<int> rows;
    for (const auto& range : ranges)
        rows.addRange(range);
    return rows;
}

struct SelectionCase {
    std::string name;
    std::function<void(RecordingModel&)> act;
    std::string announced;
    int hookCalls;
    int singleSelectedRow;
    int rebuilds = 0;
};

class SelectionSignals : public ::testing::TestWithParam<SelectionCase> { };

// Every case starts from rows {3} selected and four rows.
TEST_P(SelectionSignals, AnnounceWhatTheSelectionBecameAndWhoMadeIt)
{
    RecordingModel model;
    // Filled before the trace connects, so the starting selection of row 3 does not appear in the
    // announced text.
    model.fill({ "a", "b", "c", "d" }, SelectionViewModel::makeSingleRowSelection(3));
    SelectionTrace trace(model);
    int rebuilt = 0;
    ScopedConnection rebuilds = model.modelChanged.connect([&] { ++rebuilt; });
    GetParam().act(model);
    EXPECT_EQ(trace.text, GetParam().announced);
    EXPECT_EQ(model.hookCalls, GetParam().hookCalls);
    // With several rows selected this is the first of them, 2 for rows 2, 5 and 6; with none it is
    // -1.
    EXPECT_EQ(model.singleSelectedRow(), GetParam().singleSelectedRow);
    EXPECT_EQ(rebuilt, GetParam().rebuilds);
}

// A view that selects the rows already selected is ignored, while selectSingleRow announces even
// an unchanged row. Replacing items or switching edit mode raises modelChanged instead, without a
// selection signal.
INSTANTIATE_TEST_SUITE_P(SelectionViewModel, SelectionSignals,
    ::testing::Values(
        SelectionCase { "ViewSelectionOfTheSameRowsIsIgnored",
            [](RecordingModel& m) { m.selection(SelectionViewModel::makeSingleRowSelection(3)); }, "", 0, 3 },
        SelectionCase { "ViewSelectionIsTheUsers",
            [](RecordingModel& m) {
                m.selection(rowsOf({ { 2, 3 }, { 5, 7 } }));
            },
            "changed{2,5-6}:user single2:user", 1, 2 },
        SelectionCase { "ViewSelectionFromArrowKeys",
            [](RecordingModel& m) {
                // The key flag is state on the model, not an argument, so it has to be up while
                // selection runs and lowered afterwards, or later announcements would carry :key
                // too.
                m.setSelectionChangeIsFromKeyboard(true);
                m.selection(SelectionViewModel::makeSingleRowSelection(0));
                m.setSelectionChangeIsFromKeyboard(false);
            },
            "changed{0}:user:key single0:user:key", 1, 0 },
        SelectionCase { "EmptyViewSelectionSelectsNoRow", [](RecordingModel& m) { m.selection({}); },
            "changed{}:user single-1:user", 1, -1 },
        SelectionCase { "ModelSelectionOfTheSameRowIsStillAnnounced",
            [](RecordingModel& m) { m.selectSingleRow(3, false); }, "changed{3}:model single3:model", 0, 3 },
        SelectionCase { "ModelSelectionOfNoRow", [](RecordingModel& m) { m.selectSingleRow(-1, true); },
            "changed{-1}:user single-1:user", 0, -1 },
        SelectionCase { "FiringAgain", [](RecordingModel& m) { m.fireSelectionChanged(false); },
            "changed{3}:model single3:model", 0, 3 },
        SelectionCase { "NewItemsWithANewSelectionAnnounceNoSelection",
            [](RecordingModel& m) {
                m.fill({ "x", "y" }, SelectionViewModel::makeSingleRowSelection(1));
            },
            "", 0, 1, 1 },
        SelectionCase {
            "EditModeAnnouncesNoSelection", [](RecordingModel& m) { m.editMode.set(true); }, "", 0, 3, 1 }),
    [](const auto& p) { return p.param.name; });

TEST(SelectionViewModel, ListBoxCallbacksBecomeSignalsAndARefusedRowIsReported)
{
    RecordingModel model;
    std::vector<std::string> events;
    ScopedConnection inView = model.selectionChangedInView.connect([&] { events.push_back("inView"); });
    ScopedConnection activated = model.rowActivated.connect([&](int row, bool user) {
        events.push_back("activated" + std::to_string(row) + (user ? ":user" : ""));
    });
    ScopedConnection refused = model.selectionRefused.connect([&](int row, bool user) {
        events.push_back("refused" + std::to_string(row) + (user ? ":user" : ""));
    });
    // The model has no rows in this test. The callback's row is not passed on, as inView shows,
    // and the return key reports row 7 although no such row exists.
    model.selectedRowsChanged(2);
    model.returnKeyPressed(7);
    // Asked before canSelectRow is replaced, so row 4 still passes. Afterwards row 3 passes
    // without a signal, and the refusal of row 4 is the one that emits refused4.
    EXPECT_TRUE(model.shouldSelectedRowsChange(4));
    model.canSelectRow = [](int row) { return row != 4; };
    EXPECT_TRUE(model.shouldSelectedRowsChange(3));
    EXPECT_FALSE(model.shouldSelectedRowsChange(4));
    EXPECT_EQ(events, (std::vector<std::string> { "inView", "activated7:user", "refused4:user" }));
    EXPECT_EQ(model.selection().size(), 0); // the list view copies the rows; the callback does not
}

TEST(SelectionViewModel, SparseSetToIndexes)
{
    // Indexes come out ascending whatever order the ranges went in, and a row covered twice, such
    // as 3 or 4 below, is listed once.
    EXPECT_EQ(sparse_set_to_indexes(rowsOf({ { 4, 6 }, { 1, 2 } })), (std::vector<int> { 1, 4, 5 }));
    EXPECT_EQ(sparse_set_to_indexes(rowsOf({ { 2, 5 }, { 3, 7 } })), (std::vector<int> { 2, 3, 4, 5, 6 }));
    EXPECT_TRUE(sparse_set_to_indexes({}).empty());
}

TEST(ListViewModel, EditModeRebuildsOnChangesOnlyAndAsksForRowsOnlyWhileEditing)
{
    RecordingModel model;
    model.fill({ "a", "b" });
    model.deletable = [](int row) { return row == 1; };
    int rebuilt = 0;
    ScopedConnection rebuilds = model.modelChanged.connect([&] { ++rebuilt; });

    std::unique_ptr<juce::Component> row0(model.refreshComponentForRow(0, false, nullptr));
    EXPECT_TRUE(model.deleteAsked.empty());
    model.editMode.set(true);
    // Setting the same value again must not count: on and off give the two rebuilds expected
    // below, not three.
    model.editMode.set(true);
    // release gives the row to the model before reset takes the returned pointer. With get
    // instead, reset would delete a row that was just reused.
    row0.reset(model.refreshComponentForRow(0, false, row0.release()));
    std::unique_ptr<juce::Component> row1(model.refreshComponentForRow(1, true, nullptr));
    model.editMode.set(false);

    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(model.deleteAsked, (std::vector<int> { 0, 1 }));
    // One entry per refresh: row 0 outside edit mode, row 0 in edit mode but not deletable, row 1
    // deletable. The flag is true when both conditions hold.
    EXPECT_EQ(model.editingSeen, (std::vector<bool> { false, false, true }));
}

TEST(ListViewModel, RefreshReusesItsOwnRowsAndReplacesOrDeletesOthers)
{
    RecordingModel model;
    model.fill({ "Clean", "Crunch" });

    std::unique_ptr<juce::Component> row(model.refreshComponentForRow(1, true, nullptr));
    auto* text = dynamic_cast<TextRow*>(row.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Crunch");
    EXPECT_TRUE(text->selected.value());

    juce::Component* again = model.refreshComponentForRow(0, false, row.release());
    EXPECT_EQ(again, text);
    EXPECT_EQ(text->text, "Clean");
    EXPECT_FALSE(text->selected.value());
    EXPECT_EQ(text->attachments, 1);

    // Ownership of a foreign component passes to the model, which deletes it (ASan checks).
    std::unique_ptr<juce::Component> replaced(model.refreshComponentForRow(0, false, new juce::Component()));
    EXPECT_NE(dynamic_cast<TextRow*>(replaced.get()), nullptr);

    // Row 2 is past the end of two items. By the JUCE contract a component passed in is the
    // callee's to reuse or delete, so again must not be touched after this call.
    EXPECT_EQ(model.refreshComponentForRow(2, false, again), nullptr);
    EXPECT_EQ(model.refreshComponentForRow(-1, false, replaced.release()), nullptr);
}

TEST(ListViewModel, RowsFollowRowsSelectableFromWhenTheyAreMade)
{
    RecordingModel model;
    model.fill({ "a", "b" });
    std::unique_ptr<juce::Component> before(model.refreshComponentForRow(0, false, nullptr));
    EXPECT_FALSE(takesClicks(*before));
    // One row exists before the change and learns of it through the signal; the other is made
    // afterwards and gets the value from attach.
    model.rowsSelectable.set(false);
    std::unique_ptr<juce::Component> after(model.refreshComponentForRow(1, false, nullptr));
    EXPECT_TRUE(takesClicks(*before));
    EXPECT_TRUE(takesClicks(*after));
    model.rowsSelectable.set(true);
    EXPECT_FALSE(takesClicks(*before));
    EXPECT_FALSE(takesClicks(*after));
    before.reset();
    model.rowsSelectable.set(false); // a deleted row is not called
}

// A row contract of a higher layer: abstract, its rows made by whoever builds the views.
class PresetRow : public TextRow {
public:
    // Pure virtual, so the model cannot construct this row type itself and depends on the factory
    // it is given.
    virtual void showPreset(const std::string& name, bool dirty) = 0;
};

class ShownPresetRow final : public PresetRow {
public:
    void showPreset(const std::string& name, bool dirty) override
    {
        item(juce::String(name) + (dirty ? "*" : ""));
    }
};

class PresetRows : public ListViewModel<PresetListItemObject, PresetRow> {
public:
    using ListViewModel::ListViewModel;
    void updateRowContent(
        int, bool selected, PresetRow& item, std::shared_ptr<PresetListItemObject> object, bool) override
    {
        // The object is read directly, so a list of this type needs a real object in each row.
        item.showPreset(object->name, object->dirty);
        item.selected.set(selected);
    }
    // Reaches attach as clickableChildren, which is why the test finds true for the row's
    // children.
    bool hasClickableChildren() override { return true; }
};

TEST(ListViewModel, RowsOfAnAbstractRowContractComeFromTheFactory)
{
    Resources resources;
    int made = 0;
    PresetRows model([&made]() -> std::unique_ptr<PresetRow> {
        ++made;
        return std::make_unique<ShownPresetRow>();
    });
    auto edited = std::make_shared<PresetListItemObject>(resources, "Blues Drive");
    edited->dirty = true;
    model.setItems({ std::make_shared<PresetListItemObject>(resources, "Clean", true), edited });

    std::unique_ptr<juce::Component> row(model.refreshComponentForRow(1, false, nullptr));
    ASSERT_NE(dynamic_cast<ShownPresetRow*>(row.get()), nullptr);
    EXPECT_EQ(dynamic_cast<ShownPresetRow&>(*row).text, "Blues Drive*");
    bool self = true;
    bool children = false;
    row->getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(children);
    EXPECT_EQ(made, 1);

    // An empty factory is allowed: the model answers with no row instead of calling it.
    PresetRows rowless(PresetRows::RowFactory {});
    rowless.setItems(model.items());
    EXPECT_EQ(rowless.refreshComponentForRow(0, false, nullptr), nullptr);
}

TEST(SimpleListViewModel, ANullRowObjectShowsNoText)
{
    // A null object still counts as an item, so row 0 gets a component, with empty text and its
    // selected state set. A row outside the list would get none.
    SimpleListViewModel<SimpleListItemObject, TextRow> model;
    model.setItems({ nullptr });
    std::unique_ptr<juce::Component> row(model.refreshComponentForRow(0, true, nullptr));
    EXPECT_EQ(dynamic_cast<TextRow&>(*row).text, "");
    EXPECT_TRUE(dynamic_cast<TextRow&>(*row).selected.value());
}

} // namespace
