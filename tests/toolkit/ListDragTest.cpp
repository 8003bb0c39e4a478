// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging list rows in a window: the drag image stacked at the pointer with its badge, and a
// reorder drag from a row to the insert line of another, with real mouse input.
// Needs a display: run by tests/support/run-with-display.sh.
#include "toolkit/list/DraggableListItem.h"
#include "toolkit/list/ListView.h"
#include "toolkit/list/ListViewModel.h"
#include "toolkit/list/SimpleListItemObject.h"
#include "toolkit/style/Global.h"

#include "JucePrinters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qoru::vael::ui;

constexpr int rowHeight = ListView::defaultRowHeight;

// A row whose drag starts a reorder, as the move handle of a preset row does.
class ReorderRow : public DraggableListItem {
public:
    ReorderRow()
        : DraggableListItem(spec::global::selected_font_color, spec::global::unselected_font_color)
    {
    }
    // Runs for each drag event of the gesture, not just the first; the reorder test checks that
    // one gesture still starts a single drag.
    void mouseDrag(const juce::MouseEvent& event) override { beginReorder(event.getPosition(), event); }

    // Kept in the row so that the next updateRowContent replaces the connections. If they piled
    // up, a refreshed row would report one drop several times.
    ScopedConnection dropped;
    ScopedConnection started;
};

// Rows that report their drops and start a drag of the pressed row in `list`.
class ReorderRows : public ListViewModel<SimpleListItemObject, ReorderRow> {
public:
    explicit ReorderRows(int count)
    {
        // The objects carry no content, since the tests tell rows apart by number alone.
        std::vector<std::shared_ptr<SimpleListItemObject>> objects;
        for (int i = 0; i < count; ++i)
            objects.push_back(std::make_shared<SimpleListItemObject>());
        setItems(std::move(objects));
    }

    void updateRowContent(
        int row, bool selected, ReorderRow& item, std::shared_ptr<SimpleListItemObject>, bool) override
    {
        // A list reuses its row components while scrolling, so the number and the selected state
        // are set anew on each update.
        item.row.set(row);
        item.selected.set(selected);
        item.dropped = item.rowsDropped.connect([this](std::vector<int> rows, int insertIndex) {
            drops.emplace_back(std::move(rows), insertIndex);
        });
        // The pressed row alone becomes the dragged set, whatever is selected. The same set goes
        // into the drag image and the description, so the two agree.
        item.started = item.dragStarted.connect([this](int pressed, const juce::MouseEvent& event) {
            ++dragsStarted;
            const juce::SparseSet<int> rows = makeSingleRowSelection(pressed);
            list->startDragAndDrop(event, rows, getDragSourceDescription(rows), true);
        });
    }
    // The row numbers as an array, one element per row: a set holding the range 3 to 5 gives 3 and
    // 4.
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override
    {
        juce::Array<juce::var> numbers;
        for (int row : sparse_set_to_indexes(rows))
            numbers.add(row);
        return numbers;
    }

    // Has to be set before a drag can start, because the handler above goes through it; show does
    // so before it hands the model to the list.
    ListView* list = nullptr;
    // One entry per drop: the dragged rows, then the index they are to be inserted at.
    std::vector<std::pair<std::vector<int>, int>> drops;
    int dragsStarted = 0;
};

// The list has to sit inside a DragAndDropContainer, which is where JUCE looks for the owner of a
// drag. At four rows high, longer models have rows out of sight, which the badge and scrolling
// tests rely on.
class DragContainer : public juce::Component, public juce::DragAndDropContainer {
public:
    DragContainer()
    {
        addAndMakeVisible(list);
        setSize(400, 4 * rowHeight);
        list.setBounds(getLocalBounds());
    }
    ListView list;
};

bool displayPresent()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Runs the message loop in slices of 5 ms until the condition holds. The condition is tested
// first, so one that already holds costs no dispatch, and after ten seconds the result is false
// instead of a hang.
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

class ListDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!displayPresent())
            GTEST_SKIP() << "no display: run through tests/support/run-with-display.sh";
        container.setTopLeftPosition(60, 40);
        // Creates the window peer that mouse sends its events through.
        container.addToDesktop(0);
        container.setVisible(true);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when the container never reached the desktop.
        if (container.isOnDesktop()) {
            // A drag may still be winding down after the release, so the window stays until it has
            // ended.
            EXPECT_TRUE(pump_until([this] { return !container.isDragAndDropActive(); }));
            container.removeFromDesktop();
        }
    }

    // A model of `count` rows, shown in the list; it lives as long as the list.
    ReorderRows& show(int count, bool rowsSelectable = true)
    {
        // The model is fully set up before the list sees it, so the first rows are built with the
        // right list pointer and selectability.
        model_ = std::make_unique<ReorderRows>(count);
        model_->list = &container.list;
        model_->rowsSelectable.set(rowsSelectable);
        container.list.setViewModel(model_.get());
        return *model_;
    }
    // Pixels per point on the display that holds the window. Images come in pixels while the tests
    // reckon in points.
    double scale() const
    {
        return juce::Desktop::getInstance()
            .getDisplays()
            .getDisplayForRect(container.getScreenBounds())
            ->scale;
    }
    int rowWidth() { return container.list.getComponentForRowNumber(0)->getWidth(); }
    // Moves the pointer (the window system's, and the window's input) to `at` in the list.
    void mouse(juce::Point<int> at, juce::ModifierKeys mods)
    {
        // The same place in two coordinate systems: the desktop pointer takes screen coordinates,
        // the peer takes those of the container. Both are needed, as code that asks the desktop
        // for the pointer would otherwise see an old place.
        juce::Desktop::setMousePosition(container.list.localPointToGlobal(at));
        // Each event is 20 ms later than the one before, so their times always move forward.
        time_ += 20;
        container.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
            container.getLocalPoint(&container.list, at).toFloat(), mods,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time_);
    }
    // Presses at `from` and drags in small steps to `to`, the button still held.
    void drag(juce::Point<int> from, juce::Point<int> to)
    {
        // A move without a button comes first, so the pointer is already over the row when the
        // press arrives.
        mouse(from, none);
        mouse(from, left);
        const int steps = 12;
        // Multiplied before it is divided, because these are whole numbers: a distance of 20 ends
        // at 20 x 12 / 12 = 20, whereas 20 / 12 x 12 would stop at 12.
        for (int i = 1; i <= steps; ++i)
            mouse(from + (to - from) * i / steps, left);
    }
    juce::ScaledImage snapshot(const juce::SparseSet<int>& rows, juce::Point<int> pointer, int& x, int& y)
    {
        // The pointer is placed first because the stacked image is arranged around it. The list
        // returns the image's top left corner through x and y.
        juce::Desktop::setMousePosition(container.list.localPointToGlobal(pointer));
        return container.list.createSnapshotOfRows(rows, x, y);
    }
    juce::Colour at(const juce::ScaledImage& image, int x, int y) const
    {
        return image.getImage().getPixelAt(juce::roundToInt(x * scale()), juce::roundToInt(y * scale()));
    }

    const juce::ModifierKeys none {};
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    // Declared before the container and so destroyed after it: the list never outlives the model
    // it shows.
    std::unique_ptr<ReorderRows> model_;
    DragContainer container;
    juce::int64 time_ = juce::Time::currentTimeMillis();
};

// The ranges exclude their end: { 2, 3 } is row 2 alone and { 3, 5 } is rows 3 and 4.
juce::SparseSet<int> rows_of(std::initializer_list<juce::Range<int>> ranges)
{
    juce::SparseSet<int> rows;
    for (const auto& range : ranges)
        rows.addRange(range);
    return rows;
}

// A loose test for a mostly opaque, clearly blue pixel, so the exact shade does not matter.
bool is_badge_blue(juce::Colour c)
{
    return c.getAlpha() > 150 && c.getBlue() > c.getRed() + 80 && c.getBlue() > c.getGreen() + 80;
}

// A row of the image as the list draws it: the selected-row background at 0.75 opacity.
bool is_row(juce::Colour c)
{
    // An opacity of 0.75 is 191 of 255. The tolerance of 3 leaves room for rounding, since the
    // image stores colours multiplied by their alpha.
    const juce::Colour row = spec::global::selected_row_background;
    return std::abs(c.getAlpha() - 191) <= 3 && std::abs(c.getRed() - row.getRed()) <= 3
        && std::abs(c.getBlue() - row.getBlue()) <= 3;
}

TEST_F(ListDrag, OneRowIsDrawnWhereItIsWithoutInsetOrBadge)
{
    show(8);
    // Starts at -1, so that an expected 0 shows the call has written it.
    int x = -1;
    int y = -1;
    const juce::ScaledImage image = snapshot(rows_of({ { 2, 3 } }), { 100, 2 * rowHeight + 30 }, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 2 * rowHeight);
    EXPECT_EQ(image.getScale(), scale());
    EXPECT_EQ(image.getImage().getBounds(),
        (juce::Rectangle<double>(rowWidth(), rowHeight) * scale()).toNearestInt());
    EXPECT_TRUE(is_row(at(image, 10, 10))) << at(image, 10, 10).toDisplayString(true);
}

TEST_F(ListDrag, VisibleRowsAreStackedAtThePointerWithABadge)
{
    show(8);
    int x = -1;
    int y = -1;
    // Rows 1, 3 and 4, the pointer over row 3: one stacked row lies above it.
    const juce::ScaledImage image
        = snapshot(rows_of({ { 1, 2 }, { 3, 5 } }), { 100, 3 * rowHeight + 30 }, x, y);
    // The badge needs an inset of 5 at the left and top. The pointer's row keeps its place, so the
    // image starts one stacked row and the inset above it, at 2 x rowHeight - 5.
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 3 * rowHeight - rowHeight - 5);
    EXPECT_EQ(image.getImage().getBounds(),
        (juce::Rectangle<double>(rowWidth() + 5, 3 * rowHeight + 5) * scale()).toNearestInt());
    EXPECT_TRUE(is_badge_blue(at(image, 10, 2))) << at(image, 10, 2).toDisplayString(true);
    EXPECT_EQ(at(image, 2, 40).getAlpha(), 0); // the inset
    // Thirty points into the third stacked row, which is row 4, and far to the right of the badge.
    EXPECT_TRUE(is_row(at(image, rowWidth() - 20, 5 + 2 * rowHeight + 30)));
}

TEST_F(ListDrag, OneVisibleRowOfTwelveCarriesTheBadgeOverItself)
{
    show(24);
    int x = -1;
    int y = -1;
    // Row 0 and rows 10 to 20 make twelve, but four rows fit the list, so row 0 alone is drawn. A
    // single drawn row gets no inset and the badge lies on top of it.
    const juce::ScaledImage image = snapshot(rows_of({ { 0, 1 }, { 10, 21 } }), { 100, 30 }, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(image.getImage().getBounds(),
        (juce::Rectangle<double>(rowWidth(), rowHeight) * scale()).toNearestInt());
    EXPECT_TRUE(is_badge_blue(at(image, 10, 2))) << at(image, 10, 2).toDisplayString(true);
    EXPECT_TRUE(is_row(at(image, rowWidth() - 20, 30)));
}

TEST_F(ListDrag, ARowDraggedOntoTheLowerHalfOfAnotherIsDroppedAfterIt)
{
    ReorderRows& model = show(6, false); // the rows take the mouse, as while reordering
    auto* target = dynamic_cast<ReorderRow*>(container.list.getComponentForRowNumber(2));
    ASSERT_NE(target, nullptr);

    // From row 1 to 50 points into row 2, which is in its lower half.
    drag({ 100, rowHeight + 30 }, { 100, 2 * rowHeight + 50 });
    EXPECT_TRUE(container.isDragAndDropActive());
    EXPECT_TRUE(target->insertBelow());
    EXPECT_FALSE(target->insertAbove());
    EXPECT_EQ(container.list.getViewport()->getViewPositionY(), 0);
    // The same place with no button held is the release. The drop is checked right after it,
    // without running the message loop.
    mouse({ 100, 2 * rowHeight + 50 }, none);

    EXPECT_EQ(model.dragsStarted, 1);
    ASSERT_EQ(model.drops.size(), 1U);
    EXPECT_EQ(model.drops[0].first, (std::vector<int> { 1 }));
    // The index counts the rows as they are before the move: after row 2 is 3, with the dragged
    // row 1 still included.
    EXPECT_EQ(model.drops[0].second, 3);
    EXPECT_FALSE(target->insertBelow());
}

TEST_F(ListDrag, DraggingNearTheBottomEdgeScrollsTheList)
{
    ReorderRows& model = show(12, false); // the rows take the mouse, as while reordering
    drag({ 100, 30 }, { 100, 4 * rowHeight - 4 });
    // The pointer rests four points above the lower edge while further drag events arrive, giving
    // the list more chances to scroll.
    for (int i = 0; i < 5; ++i)
        mouse({ 100, 4 * rowHeight - 4 }, left);
    EXPECT_GT(container.list.getViewport()->getViewPositionY(), 0);
    mouse({ 100, 4 * rowHeight - 4 }, none);
    ASSERT_EQ(model.drops.size(), 1U);
    // The insert index is left unchecked, as it depends on how far the list has scrolled.
    EXPECT_EQ(model.drops[0].first, (std::vector<int> { 0 }));
}

TEST_F(ListDrag, TheUpperHalfOfTheFirstRowTakesRowsBeforeIt)
{
    ReorderRows& model = show(6, false); // the rows take the mouse, as while reordering
    auto* first = dynamic_cast<ReorderRow*>(container.list.getComponentForRowNumber(0));
    ASSERT_NE(first, nullptr);

    // Upwards this time, from row 2 to ten points into row 0. The line above the first row stands
    // for index 0, the very start of the list.
    drag({ 100, 2 * rowHeight + 30 }, { 100, 10 });
    EXPECT_TRUE(first->insertAbove());
    mouse({ 100, 10 }, none);

    ASSERT_EQ(model.drops.size(), 1U);
    EXPECT_EQ(model.drops[0].first, (std::vector<int> { 2 }));
    EXPECT_EQ(model.drops[0].second, 0);
}

} // namespace
