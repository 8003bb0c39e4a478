// SPDX-License-Identifier: GPL-3.0-or-later
// The list view: keys, the selection kept equal with the model in both directions, refused rows,
// rebuilding on model changes; the drag image's layout.
#include "toolkit/list/ListView.h"
#include "toolkit/list/DragImageLayout.h"

#include "JucePrinters.h"
#include "ListTestSupport.h"
#include "support/KeyStroke.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::ModelTrace;
using qoru::vael::ui::testing::rows_text;
using qoru::vael::ui::testing::TextRows;

juce::SparseSet<int> only(int row)
{
    return SelectionViewModel::makeSingleRowSelection(row);
}

// Both ends count here, unlike the half-open range JUCE takes: range(0, 2) holds rows 0, 1 and 2.
juce::SparseSet<int> range(int first, int last)
{
    juce::SparseSet<int> rows;
    rows.addRange({ first, last + 1 });
    return rows;
}

// A list three rows high, on no screen.
class ShownList {
public:
    ShownList()
    {
        // Three rows high, so rows 0 to 2 show at first and a longer list has to scroll before
        // onScreen can hold for a later row.
        list.setBounds(0, 0, 300, 3 * ListView::defaultRowHeight);
        list.setVisible(true);
    }
    // The rows the list box shows, e.g. "{2}".
    std::string shown() const { return rows_text(list.getSelectedRows()); }
    // The position is taken relative to the list, so scrolling counts, and the whole row must fit:
    // a row cut off at an edge is not on screen.
    bool onScreen(int row) const { return list.getLocalBounds().contains(list.getRowPosition(row, true)); }

    ListView list;
};

// --- Keys -------------------------------------------------------------------------------------

using qoru::test::KeyStroke;
const KeyStroke up { juce::KeyPress::upKey };
const KeyStroke down { juce::KeyPress::downKey };
const KeyStroke shiftUp { juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier };
const KeyStroke enter { juce::KeyPress::returnKey };
const KeyStroke pageDown { juce::KeyPress::pageDownKey };

struct KeyCase {
    std::string name;
    juce::SparseSet<int> start;
    KeyStroke key;
    std::string announced;
    std::string shown;
    // What keyPressed must return. An arrow that moves the selection still expects false; true is
    // for a taken return key and for an interceptor.
    bool consumed = false;
    // Runs once the model is attached and before the trace connects. The default does nothing, so
    // it can be called without a check.
    std::function<void(ListView&, TextRows&)> setUp = [](ListView&, TextRows&) {};
};
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListViewKeys : public ::testing::TestWithParam<KeyCase> { };

// Five rows; the selection starts as the case says.
TEST_P(ListViewKeys, MoveTheSelectionAsTheKeySaysAndReportWhetherTheyTookIt)
{
    const KeyCase& c = GetParam();
    TextRows model(5, c.start);
    ShownList shown;
    shown.list.setViewModel(&model);
    c.setUp(shown.list, model);
    ModelTrace trace(model);

    EXPECT_EQ(shown.list.keyPressed(c.key.press()), c.consumed);
    EXPECT_EQ(trace.text, c.announced);
    EXPECT_EQ(shown.shown(), c.shown);
    EXPECT_EQ(rows_text(model.selection()), c.shown);
}

// Five rows make 0 and 4 the ends: up from 0 gives 4, down from 4 gives 0. Without a selection,
// down starts at the first row and up at the last.
INSTANTIATE_TEST_SUITE_P(ListView, ListViewKeys,
    ::testing::Values(KeyCase { "UpFromTheFirstRowWrapsToTheLast", only(0), up,
                          "changed{4}:user:key single4:user:key", "{4}" },
        KeyCase { "DownFromTheLastRowWrapsToTheFirst", only(4), down, "changed{0}:user:key single0:user:key",
            "{0}" },
        KeyCase { "DownWithoutSelectionSelectsTheFirstRow", {}, down, "changed{0}:user:key single0:user:key",
            "{0}" },
        KeyCase {
            "UpWithoutSelectionSelectsTheLastRow", {}, up, "changed{4}:user:key single4:user:key", "{4}" },
        KeyCase { "DownMovesOneRow", only(1), down, "changed{2}:user:key single2:user:key", "{2}" },
        KeyCase { "ShiftExtendingAMultipleSelectionChangesNothing", only(2), shiftUp, "", "{2}", false,
            [](ListView& list, TextRows&) { list.enableMultipleSelection(true); } },
        KeyCase { "ShiftWithoutMultipleSelectionStillMoves", only(2), shiftUp,
            "changed{1}:user:key single1:user:key", "{1}" },
        KeyCase { "AnInterceptorTakesTheKeyFirst", only(1), down, "", "{1}", true,
            [](ListView& list, TextRows&) {
                list.interceptKeyPress = [](const juce::KeyPress& key) { return key == down.press(); };
            } },
        KeyCase { "AnEmptiedInterceptorTakesNothing", only(1), down, "changed{2}:user:key single2:user:key",
            "{2}", false, [](ListView& list, TextRows&) { list.interceptKeyPress = nullptr; } },
        KeyCase { "WithoutCyclingTheArrowsDoNothing", only(4), down, "", "{4}", false,
            [](ListView& list, TextRows&) { list.selectionCyclesAround(false); } },
        KeyCase { "ReturnActivatesTheSelectedRow", only(3), enter, "activated3", "{3}", true },
        KeyCase { "ReturnWithoutSelectionIsNotTaken", {}, enter, "", "{}", false },
        KeyCase { "PageKeysAreNotHandled", only(1), pageDown, "", "{1}", false },
        KeyCase { "ARefusedRowKeepsTheSelection", only(1), down, "refused2", "{1}", false,
            [](ListView&, TextRows& model) { model.canSelectRow = [](int row) { return row != 2; }; } },
        KeyCase { "AnAcceptedRowIsAskedOnce", only(1), down, "changed{2}:user:key single2:user:key", "{2}",
            false,
            [](ListView&, TextRows& model) {
                // Accepts its first call and refuses later ones, so a second question about the
                // same row would bring a refusal into the trace. The count is shared because the
                // lambda itself is not mutable and copies of it must agree.
                model.canSelectRow = [asked = std::make_shared<int>(0)](int) { return ++*asked == 1; };
            } }),
    [](const auto& p) { return p.param.name; });

TEST(ListView, KeysWithoutAModelSelectNothing)
{
    ShownList shown;
    EXPECT_FALSE(shown.list.keyPressed(up.press()));
    EXPECT_FALSE(shown.list.keyPressed(down.press()));
    EXPECT_FALSE(shown.list.keyPressed(enter.press()));
    EXPECT_EQ(shown.shown(), "{}");
}

TEST(ListView, TheKeyboardFlagIsLoweredAfterAKeySelection)
{
    TextRows model(5);
    ShownList shown;
    shown.list.setViewModel(&model);
    shown.list.keyPressed(down.press());
    // The trace starts after the key press, so it sees the model's own change alone. Were the flag
    // still up, the text would read changed{3}:model:key.
    ModelTrace trace(model);
    model.selectSingleRow(3, false);
    EXPECT_EQ(trace.text, "changed{3}:model single3:model");
}

// --- Selection kept equal with the model -------------------------------------------------------

struct SyncCase {
    std::string name;
    std::function<void(ShownList&, TextRows&)> act;
    std::string announced;
    // Kept apart from modelSelection because the two may differ: the list box shows rows that
    // exist, while the model may hold row 7 of three, or -1.
    std::string shown;
    std::string modelSelection;
};
void PrintTo(const SyncCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListViewSelectionSync : public ::testing::TestWithParam<SyncCase> { };

// Eight rows in a list three rows high, row 1 selected.
TEST_P(ListViewSelectionSync, KeepListBoxAndModelEqualAndAnnounceOnlyTheUsersChoices)
{
    const SyncCase& c = GetParam();
    TextRows model(8, only(1));
    ShownList shown;
    shown.list.setViewModel(&model);
    ASSERT_EQ(shown.shown(), "{1}");
    ModelTrace trace(model);
    c.act(shown, model);
    EXPECT_EQ(trace.text, c.announced);
    EXPECT_EQ(shown.shown(), c.shown);
    EXPECT_EQ(rows_text(model.selection()), c.modelSelection);
}

const juce::ModifierKeys noKeys {};
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };

// The source in the trace is the main check: a model change shown in the list box must not return
// as a second announcement marked :user.
INSTANTIATE_TEST_SUITE_P(ListView, ListViewSelectionSync,
    ::testing::Values(SyncCase { "TheModelsSelectionIsShownWithoutComingBack",
                          [](ShownList& s, TextRows& m) {
                              m.selectSingleRow(6, false);
                              EXPECT_TRUE(s.onScreen(6));
                          },
                          "changed{6}:model single6:model", "{6}", "{6}" },
        SyncCase { "AClickIsTheUsersSelection",
            [](ShownList& s, TextRows&) { s.list.selectRowsBasedOnModifierKeys(2, noKeys, false); },
            "changed{2}:user single2:user", "{2}", "{2}" },
        SyncCase { "AShiftClickExtendsAMultipleSelection",
            [](ShownList& s, TextRows&) {
                s.list.enableMultipleSelection(true);
                // Row 1, shown from the model, is the anchor: shift and row 3 give rows 1 to 3,
                // and the single row reported is the first of them.
                s.list.selectRowsBasedOnModifierKeys(3, shift, false);
            },
            "changed{1-3}:user single1:user", "{1-3}", "{1-3}" },
        SyncCase { "AClickOnARefusedRowKeepsTheOldSelection",
            [](ShownList& s, TextRows& m) {
                m.canSelectRow = [](int row) { return row != 2; };
                s.list.selectRowsBasedOnModifierKeys(2, noKeys, false);
            },
            "refused2", "{1}", "{1}" },
        SyncCase { "ARangeWithARefusedRowIsRefusedWhole",
            [](ShownList& s, TextRows& m) {
                // The clicked row 4 is allowed, but the range from 1 to 4 crosses 3. The refusal
                // names row 3, and the list box stays at row 1 instead of taking part of the
                // range.
                m.canSelectRow = [](int row) { return row != 3; };
                s.list.enableMultipleSelection(true);
                s.list.selectRowsBasedOnModifierKeys(4, shift, false);
            },
            "refused3", "{1}", "{1}" },
        SyncCase { "TheModelMaySelectARowTheUserMayNot",
            [](ShownList&, TextRows& m) {
                // canSelectRow guards the user's choices; selectSingleRow goes past it, and
                // showing row 5 in the list box must not raise a refusal either.
                m.canSelectRow = [](int) { return false; };
                m.selectSingleRow(5, false);
            },
            "changed{5}:model single5:model", "{5}", "{5}" },
        SyncCase { "NewItemsShowTheirSelectionWithoutAnnouncingIt",
            [](ShownList&, TextRows& m) { m.fill(12, only(9)); }, "", "{9}", "{9}" },
        SyncCase { "FewerItemsKeepTheNewSelection",
            [](ShownList& s, TextRows& m) {
                // Row 7 scrolls the list down first, so row 0 can be on screen afterwards only if
                // the view came back up with the shorter list.
                m.selectSingleRow(7, false);
                m.fill(3, only(0));
                EXPECT_TRUE(s.onScreen(0));
            },
            "changed{7}:model single7:model", "{0}", "{0}" },
        SyncCase { "FewerItemsWithoutTheSelectedRowAnnounceNothing",
            [](ShownList&, TextRows& m) {
                m.selectSingleRow(7, false);
                // Row 7 does not exist among three rows: the list box ends up with no selection
                // while the model keeps {7}, and dropping the row is not announced as a user's
                // choice.
                m.fill(3, only(7));
            },
            "changed{7}:model single7:model", "{}", "{7}" },
        SyncCase { "ASelectionOfNoRowShowsNone",
            [](ShownList&, TextRows& m) { m.selectSingleRow(-1, false); }, "changed{-1}:model single-1:model",
            "{}", "{-1}" },
        SyncCase { "ACodeSelectionWithNotificationIsTheUsers",
            [](ShownList& s, TextRows&) {
                s.list.setSelectionAndScroll(only(7), juce::sendNotification);
                EXPECT_TRUE(s.onScreen(7));
            },
            "changed{7}:user single7:user", "{7}", "{7}" },
        SyncCase { "ACodeSelectionWithoutNotificationStaysInTheList",
            [](ShownList& s, TextRows&) {
                // Without a notification the list shows row 4 but the model keeps row 1, and
                // nothing is announced.
                s.list.setSelectionAndScroll(only(4), juce::dontSendNotification);
            },
            "", "{4}", "{1}" }),
    [](const auto& p) { return p.param.name; });

TEST(ListView, AShownSelectionIsNotAppliedAgainOnRebuild)
{
    TextRows model(8, only(0));
    ShownList shown;
    shown.list.setViewModel(&model);
    shown.list.getViewport()->setViewPosition(0, 4 * ListView::defaultRowHeight);
    // The view now shows rows 4 to 6. The same selection again must leave that scroll position
    // alone; a different one, row 1 below, has to move the view.
    model.fill(8, only(0));
    EXPECT_EQ(shown.list.getViewport()->getViewPositionY(), 4 * ListView::defaultRowHeight);
    model.fill(8, only(1));
    EXPECT_TRUE(shown.onScreen(1));
}

TEST(ListView, SwitchingModelsFollowsOnlyTheNewOne)
{
    TextRows first(4, only(1));
    TextRows second(6, only(5));
    ShownList shown;
    shown.list.setViewModel(&first);
    shown.list.setViewModel(&second);
    EXPECT_EQ(shown.shown(), "{5}");
    EXPECT_EQ(shown.list.getModel(), &second);

    // The old model changes both its selection and its row count; neither may reach the list,
    // which stays at row 5 of the second.
    first.selectSingleRow(2, false);
    first.fill(2);
    EXPECT_EQ(shown.shown(), "{5}");
    ModelTrace firstTrace(first);
    shown.list.selectRowsBasedOnModifierKeys(3, noKeys, false);
    EXPECT_EQ(firstTrace.text, "");
    EXPECT_EQ(rows_text(second.selection()), "{3}");

    shown.list.setViewModel(nullptr);
    second.selectSingleRow(0, false);
    EXPECT_EQ(shown.list.getModel(), nullptr);
}

TEST(ListView, TheModelMayDieAfterTheListIsDestroyedOrDetached)
{
    auto model = std::make_unique<TextRows>(3);
    {
        ShownList shown;
        shown.list.setViewModel(model.get());
    }
    // The list died while still attached. A connection left behind would make these two calls
    // reach into a destroyed object.
    model->selectSingleRow(1, false);
    model->fill(2);

    ShownList shown;
    shown.list.setViewModel(model.get());
    shown.list.setViewModel(nullptr);
    // The reverse order: the model goes first, and the detached list, destroyed at the end of the
    // test, must hold nothing that points to it.
    model.reset();
}

TEST(ListView, RowsFollowTheModelsRowsSelectable)
{
    TextRows model(3);
    ShownList shown;
    shown.list.setViewModel(&model);
    // Looks the component up on each call. It must exist, so ask for rows 0 to 2, which fit in the
    // list's height.
    auto takesClicks = [&](int row) {
        bool self = false;
        bool children = false;
        shown.list.getComponentForRowNumber(row)->getInterceptsMouseClicks(self, children);
        return self;
    };
    ASSERT_NE(shown.list.getComponentForRowNumber(0), nullptr);
    EXPECT_FALSE(takesClicks(0));
    model.rowsSelectable.set(false);
    EXPECT_TRUE(takesClicks(0));
    EXPECT_TRUE(takesClicks(2));
    model.rowsSelectable.set(true);
    EXPECT_FALSE(takesClicks(0));
}

// --- The drag image's layout -------------------------------------------------------------------

struct LayoutCase {
    std::string name;
    juce::SparseSet<int> rows;
    int pointerRow;
    int maximumStacked;
    DragImageLayout expected;
};
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class DragImageLayouts : public ::testing::TestWithParam<LayoutCase> { };

// Rows 0 to 5 are on screen and have components.
TEST_P(DragImageLayouts, StackTheVisibleRowsAndCountThemAll)
{
    const LayoutCase& c = GetParam();
    const DragImageLayout layout = drag_image_layout(
        c.rows, { 0, 6 }, c.pointerRow, [](int row) { return row < 6; }, c.maximumStacked);
    EXPECT_EQ(layout.stacked, c.expected.stacked);
    EXPECT_EQ(layout.inset, c.expected.inset);
    EXPECT_EQ(layout.rowsAbove, c.expected.rowsAbove);
    EXPECT_EQ(layout.badgeCount, c.expected.badgeCount);
    EXPECT_EQ(layout.badgeFontSize, c.expected.badgeFontSize);
}

juce::SparseSet<int> rowsOf(std::initializer_list<int> rows)
{
    juce::SparseSet<int> set;
    for (int row : rows)
        set.addRange({ row, row + 1 });
    return set;
}

// Worked through: rows 1, 3 and 4 with the pointer on 3 stack three and put one, row 1, above.
// Rows 5 to 16 are twelve, but only row 5 is visible: one stacked, no inset, badge 12. With a
// limit of 3, rows 0 to 5 stack three and still count 6.
INSTANTIATE_TEST_SUITE_P(ListView, DragImageLayouts,
    ::testing::Values(LayoutCase { "OneRowHasNoInsetAndNoBadge", only(2), 2, 4, { 1, 0, 0, 0, 16.0f } },
        LayoutCase { "ThreeVisibleRowsAreInsetWithABadge", rowsOf({ 1, 3, 4 }), 3, 4, { 3, 5, 1, 3, 16.0f } },
        LayoutCase { "RowsBelowThePointerAreNotAbove", rowsOf({ 1, 3, 4 }), 1, 4, { 3, 5, 0, 3, 16.0f } },
        LayoutCase { "NoPointerRowPutsNoRowAbove", rowsOf({ 1, 3, 4 }), -1, 4, { 3, 5, 0, 3, 16.0f } },
        LayoutCase { "OneVisibleOfTwelveOverlapsItsBadge", range(5, 16), 5, 4, { 1, 0, 0, 12, 16.0f } },
        LayoutCase { "NoMoreRowsThanTheListHolds", range(0, 5), 0, 3, { 3, 5, 0, 6, 16.0f } },
        LayoutCase { "NoVisibleRowIsAnEmptyStack", range(20, 22), 20, 4, { 0, 0, 0, 3, 16.0f } }),
    [](const auto& p) { return p.param.name; });

TEST(ListView, TheSmallerBadgeFontNeedsTenStackedRows)
{
    // Twelve rows are selected throughout and the limit of 20 is never reached, so the visible
    // count sets the stack. The font shrinks from 16 to 14 when the stack grows from 9 to 10,
    // though the selection is the same.
    auto layout = [](int visible) {
        return drag_image_layout(
            range(0, 11), { 0, visible }, 0, [](int) { return true; }, 20);
    };
    EXPECT_EQ(layout(9).badgeFontSize, 16.0f);
    EXPECT_EQ(layout(10).badgeFontSize, 14.0f);
    EXPECT_EQ(layout(10).badgeCount, 12);
}

// Headless: the image is made at the scale of the display the list is on, and at scale 1 when
// there is no display at all; nothing reads the pointer of a list that is on no screen.
TEST(ListView, TheDragImageTakesTheDisplaysScaleAndNeedsNoDisplay)
{
    TextRows model(6, range(0, 2));
    ShownList shown;
    shown.list.setViewModel(&model);
    const int rowWidth = shown.list.getComponentForRowNumber(0)->getWidth();
    // getDisplays is const, so the cast is what lets the test change the scale and empty the list.
    // This is state of the whole process, so it must be put back.
    auto& displays = const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    const juce::Array<juce::Displays::Display> saved = displays.displays;
    auto snapshot = [&](int& x, int& y) { return shown.list.createSnapshotOfRows(model.selection(), x, y); };

    int x = 0;
    int y = 0;
    displays.displays.getReference(0).scale = 2.0;
    const juce::ScaledImage doubled = snapshot(x, y);
    displays.displays.clear();
    const juce::ScaledImage plain = snapshot(x, y);
    // Restored before the checks, so a failing expectation cannot leave later tests without a
    // display.
    displays.displays = saved;

    // Three stacked rows have an inset of 5, which moves the image's origin 5 up and left and adds
    // 5 to its width and height.
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, -5);
    EXPECT_EQ(plain.getScale(), 1.0);
    EXPECT_EQ(
        plain.getImage().getBounds(), juce::Rectangle<int>(rowWidth + 5, 3 * ListView::defaultRowHeight + 5));
    EXPECT_EQ(doubled.getScale(), 2.0);
    EXPECT_EQ(doubled.getImage().getBounds(), plain.getImage().getBounds() * 2);
}

// The count of a stack of twelve is two digits in the large size, a little wider than the ball:
// both digits are drawn.
TEST(ListView, TheBadgeShowsEveryDigitOfTheCount)
{
    TextRows model(20);
    ShownList shown;
    shown.list.setViewModel(&model);
    int x = 0;
    int y = 0;
    // Rows 6 to 16 are eleven and row 0 makes twelve. Only row 0 is within the three visible rows,
    // so one row is stacked, the badge reads 12 and the font stays at 16.
    juce::SparseSet<int> twelve = range(6, 16);
    twelve.addRange({ 0, 1 });
    const juce::Image image = shown.list.createSnapshotOfRows(twelve, x, y).getImage();
    ASSERT_EQ(image.getHeight(), ListView::defaultRowHeight); // one row stacked: no inset
    // Starting values that fail by themselves: with no bright pixel the span is -1 - 20 + 1 = -20,
    // well under 12.
    int left = 20;
    int right = -1;
    for (int py = 0; py < 20; ++py)
        for (int px = 0; px < 20; ++px)
            if (const juce::Colour c = image.getPixelAt(px, py); c.getBrightness() > 0.8f) {
                left = std::min(left, px);
                right = std::max(right, px);
            }
    // Both ends are included, hence the added 1: bright columns 4 to 15 span 12.
    EXPECT_GE(right - left + 1, 12) << "the badge's text spans " << left << " to " << right;
}

} // namespace
