// SPDX-License-Identifier: GPL-3.0-or-later
// The list rows: the base row's colours and click following, the text row, the draggable row's
// insert lines and drops, and the slot rows with their model.
#include "toolkit/font/Font.h"
#include "toolkit/list/DraggableListItem.h"
#include "toolkit/list/ListItem.h"
#include "toolkit/list/SimpleListItem.h"
#include "toolkit/list/SlotListItem.h"
#include "toolkit/list/SlotListViewModel.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Nav.h"
#include "toolkit/style/PresetList.h"
#include "toolkit/style/SaveAs.h"

#include "JucePrinters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;

// Read back as one value, so a single EXPECT_EQ checks both flags. Initialisers go in the order
// self, children: { true, false } is a component that takes clicks itself but keeps them from its
// children. Inside the macros the braces need extra parentheses, or the preprocessor splits them
// at the comma.
struct Clicks {
    bool self;
    bool children;
    bool operator==(const Clicks&) const = default;
};

Clicks clicks(const juce::Component& component)
{
    Clicks result { false, false };
    component.getInterceptsMouseClicks(result.self, result.children);
    return result;
}

// Paints the component with its children into an image at scale 1, so one image pixel is one point
// and x and y are local coordinates. It works without a window on screen. Each call paints anew
// and sees the state of that moment.
juce::Colour pixel(juce::Component& component, int x, int y)
{
    return component.createComponentSnapshot(component.getLocalBounds(), false, 1.0f).getPixelAt(x, y);
}

// Looks at direct children only and returns the first of type T, or null when there is none, so
// callers must check before they use it.
template <typename T> T* child_of(juce::Component& parent)
{
    for (juce::Component* child : parent.getChildren())
        if (auto* typed = dynamic_cast<T*>(child))
            return typed;
    return nullptr;
}

// --- ListItem and SimpleListItem ---------------------------------------------------------------

TEST(ListItem, ColoursFollowTheSelection)
{
    const juce::Colour white { 0xffffffff };
    const juce::Colour grey { 0xff777777 };
    ListItem row(white, grey);
    EXPECT_EQ(row.background.value(), spec::global::unselected_row_background);
    EXPECT_EQ(row.textColours.value(), grey);
    // A row that no list has filled yet stands at -1, which cannot be mistaken for row 0.
    EXPECT_EQ(row.row.value(), -1);
    EXPECT_FALSE(row.lastRow.value());
    row.selected.set(true);
    EXPECT_EQ(row.background.value(), spec::global::selected_row_background);
    EXPECT_EQ(row.textColours.value(), white);
}

TEST(ListItem, TakesClicksAsTheLastAttachedPropertySays)
{
    ListItem row(juce::Colours::white, juce::Colours::grey);
    EXPECT_EQ(clicks(row), (Clicks { false, false }));

    // The followed property counts inverted: true means the row does not take clicks itself, false
    // means it does. The last argument of attach becomes the children flag and stays as given
    // while the property changes.
    Property<bool> first { true };
    row.attach(first, first.value(), false);
    EXPECT_EQ(clicks(row), (Clicks { false, false }));
    first.set(false);
    EXPECT_EQ(clicks(row), (Clicks { true, false }));

    // A second attach replaces the first. From here on only `second` may move the self flag, and
    // the children flag is now true: { true, true } while `second` is false, { false, true } once
    // it is true.
    Property<bool> second { false };
    row.attach(second, second.value(), true);
    EXPECT_EQ(clicks(row), (Clicks { true, true }));
    first.set(true); // no longer followed
    EXPECT_EQ(clicks(row), (Clicks { true, true }));
    second.set(true);
    EXPECT_EQ(clicks(row), (Clicks { false, true }));
}

TEST(SimpleListItem, ShowsItsTextFromTheLeftCentredVerticallyInOneColour)
{
    SimpleListItem row;
    row.setSize(300, 62);
    row.item("Output settings");
    auto* label = child_of<juce::Label>(row);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Output settings");
    EXPECT_EQ(row.text(), "Output settings");
    // The height is cut to whole points, as the expected label bounds use it both for the label's
    // height and for centring. The label starts 10 points in and runs to the right edge, so its
    // width is 300 - 10 = 290, and 190 after the resize to 200.
    const int fontHeight = static_cast<int>(Font::defaultFont(14.0f).getHeight());
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(10, (62 - fontHeight) / 2, 290, fontHeight));
    EXPECT_EQ(label->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ(clicks(row), (Clicks { false, false }));

    row.selected.set(true);
    EXPECT_EQ(row.background.value(), spec::global::selected_row_background);
    // Selection changes the background but not the text, which keeps the unselected font colour.
    EXPECT_EQ(label->findColour(juce::Label::textColourId), spec::global::unselected_font_color);
    // The label starts at x 10, so the point (5, 5) shows bare background that no letter can
    // cover.
    EXPECT_EQ(pixel(row, 5, 5), spec::global::selected_row_background);

    row.setSize(200, 44);
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(10, (44 - fontHeight) / 2, 190, fontHeight));
}

// --- DraggableListItem -------------------------------------------------------------------------

juce::var row_numbers(std::initializer_list<juce::var> rows)
{
    juce::Array<juce::var> array;
    for (const juce::var& row : rows)
        array.add(row);
    return array;
}

// `y` is the pointer's height within the row, `above` tells which of the two lines must show, and
// `insertIndex` is the position the drop must report.
struct InsertCase {
    std::string name;
    int row;
    int y;
    bool above;
    int insertIndex;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const InsertCase& c, std::ostream* out)
{
    *out << c.name;
}

class DraggableRowInsertLines : public ::testing::TestWithParam<InsertCase> { };

// A row 62 points high; rows 1 and 2 are dragged over it and dropped.
TEST_P(DraggableRowInsertLines, ShowWhereTheRowsWouldGoAndDropThemThere)
{
    const InsertCase& c = GetParam();
    DraggableListItem item(juce::Colours::white, juce::Colours::grey);
    item.setSize(300, 62);
    item.row.set(c.row);
    juce::Component source;
    // The details only point at `source`, so it is declared first and outlives them. Of the
    // position, y decides the line; x is the same in all cases.
    const juce::DragAndDropTarget::SourceDetails details(row_numbers({ 1, 2 }), &source, { 40, c.y });

    item.itemDragEnter(details);
    EXPECT_EQ(item.insertAbove(), c.above);
    EXPECT_EQ(item.insertBelow(), !c.above);
    // Moving without a change of height must leave the line as entering set it.
    item.itemDragMove(details);
    EXPECT_EQ(item.insertAbove(), c.above);
    const juce::Colour line = spec::preset_list::move_insert_color;
    // The line is two pixels thick at the very edge: y 0 and 1 when above, y 60 and 61 when below
    // in a row 62 high. The next pixel inwards and the opposite edge must stay free of it.
    EXPECT_EQ(pixel(item, 150, c.above ? 0 : 61), line);
    EXPECT_EQ(pixel(item, 150, c.above ? 1 : 60), line);
    EXPECT_NE(pixel(item, 150, c.above ? 2 : 59), line);
    EXPECT_NE(pixel(item, 150, c.above ? 61 : 0), line);

    // -1 is no valid insert position, so a drop that never reaches the listener fails both checks
    // below. Both variables are declared before the connection because the lambda writes to them
    // by reference.
    std::vector<int> dropped;
    int insertIndex = -1;
    ScopedConnection drops = item.rowsDropped.connect([&](std::vector<int> rows, int index) {
        dropped = std::move(rows);
        insertIndex = index;
    });
    item.itemDropped(details);
    EXPECT_EQ(dropped, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(insertIndex, c.insertIndex);
    // The drop itself must clear the lines, as no itemDragExit is called here after it.
    EXPECT_FALSE(item.insertAbove());
    EXPECT_FALSE(item.insertBelow());
}

// Only row 0 can show the upper line, and it changes sides at half its height, 62 / 2 = 31: y 30
// gives index 0, y 31 gives index 1. Later rows insert after themselves wherever the pointer is,
// so row 3 gives 4 even at y 4. The place before row 3 is reached through row 2.
INSTANTIATE_TEST_SUITE_P(DraggableListItem, DraggableRowInsertLines,
    ::testing::Values(InsertCase { "UpperHalfOfTheFirstRowInsertsBeforeIt", 0, 10, true, 0 },
        InsertCase { "JustAboveTheMiddleOfTheFirstRow", 0, 30, true, 0 },
        InsertCase { "TheMiddleOfTheFirstRowInsertsAfterIt", 0, 31, false, 1 },
        InsertCase { "LowerHalfOfTheFirstRow", 0, 55, false, 1 },
        InsertCase { "UpperHalfOfALaterRowInsertsAfterIt", 3, 4, false, 4 },
        InsertCase { "LowerHalfOfALaterRow", 3, 60, false, 4 }),
    [](const auto& p) { return p.param.name; });

TEST(DraggableListItem, LeavingHidesTheLineAndAnyDragIsWelcome)
{
    DraggableListItem item(juce::Colours::white, juce::Colours::grey);
    item.setSize(300, 62);
    item.row.set(0);
    juce::Component source;
    // The description is plain text and not an array of rows, which shows that interest in a drag
    // does not depend on what it carries.
    const juce::DragAndDropTarget::SourceDetails details("anything", &source, { 10, 5 });
    EXPECT_TRUE(item.isInterestedInDragSource(details));
    EXPECT_TRUE(item.shouldDrawDragImageWhenOver());
    item.itemDragEnter(details);
    EXPECT_TRUE(item.insertAbove());
    item.itemDragExit(details);
    EXPECT_FALSE(item.insertAbove());
    EXPECT_FALSE(item.insertBelow());
    EXPECT_NE(pixel(item, 150, 0), spec::preset_list::move_insert_color);
}

// `rows` is what dragged_rows must return; an empty vector stands both for an empty array and for
// a refused description.
struct DescriptionCase {
    std::string name;
    juce::var description;
    std::vector<int> rows;
};
void PrintTo(const DescriptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DragDescriptions : public ::testing::TestWithParam<DescriptionCase> { };

TEST_P(DragDescriptions, GiveRowsOnlyForAnArrayOfNumbers)
{
    EXPECT_EQ(dragged_rows(GetParam().description), GetParam().rows);
}

// One bad entry refuses the whole array: { 1, "2" } gives no rows at all, not just row 1. Number
// types may differ as long as the value is whole and fits an int, so int64 3 and double 2.0 pass,
// while 1.0e12 is beyond a 32-bit int and NaN equals no row.
INSTANTIATE_TEST_SUITE_P(DraggableListItem, DragDescriptions,
    ::testing::Values(DescriptionCase { "ArrayOfRows", row_numbers({ 4, 1, 7 }), { 4, 1, 7 } },
        DescriptionCase { "WholeNumbersOfOtherTypes", row_numbers({ juce::int64(3), 2.0 }), { 3, 2 } },
        DescriptionCase { "EmptyArray", row_numbers({}), {} },
        DescriptionCase { "NotAnArray", juce::var("1,2"), {} },
        DescriptionCase { "Nothing", juce::var(), {} },
        DescriptionCase { "AnArrayWithText", row_numbers({ 1, "2" }), {} },
        DescriptionCase { "ANumberNoRowCanHave", row_numbers({ 1, 1.0e12 }), {} },
        DescriptionCase { "NotANumber", row_numbers({ std::nan("") }), {} }),
    [](const auto& p) { return p.param.name; });

// A drop listener that rebuilds the list may delete the row it dropped on.
TEST(DraggableListItem, ADropMayDeleteTheRow)
{
    // Held by pointer so that the listener can destroy the row in the middle of itemDropped. The
    // signal is a member of the row and dies with it, so after announcing the drop neither the row
    // nor the signal may touch its members again. Any tidying has to come before the announcement.
    auto item = std::make_unique<DraggableListItem>(juce::Colours::white, juce::Colours::grey);
    item->setSize(300, 62);
    item->row.set(2);
    juce::Component source;
    int drops = 0;
    item->rowsDropped.connect([&](std::vector<int>, int) {
        ++drops;
        item.reset();
    });
    item->itemDropped({ row_numbers({ 0 }), &source, { 5, 5 } });
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(item, nullptr);
}

// The least that offers both a parent to add rows to and a drag container for them to find.
class DragContainer : public juce::Component, public juce::DragAndDropContainer { };

// Builds a press at (5, 5) by hand, with the component as both target and origin of the event.
// Press and event share one time and position; the last two arguments are one click and the flag
// that the mouse has been dragged.
juce::MouseEvent press_on(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, { 5.0f, 5.0f }, now, 1, true };
}

TEST(DraggableListItem, AReorderStartsOnlyInsideADragContainer)
{
    DraggableListItem item(juce::Colours::white, juce::Colours::grey);
    item.setSize(300, 62);
    item.row.set(4);
    std::vector<int> started;
    ScopedConnection starts
        = item.dragStarted.connect([&](int row, const juce::MouseEvent&) { started.push_back(row); });

    // The row has no parent yet, so no drag container can be found and dragStarted must stay
    // silent.
    item.beginReorder({}, press_on(item));
    EXPECT_TRUE(started.empty());

    DragContainer container;
    container.addAndMakeVisible(item);
    item.beginReorder({}, press_on(item));
    // This setting belongs to the desktop's mouse sources and not to the row, so it would outlast
    // the test. An interval of zero switches repeated drag events off.
    juce::Component::beginDragAutoRepeat(0);
    EXPECT_EQ(started, (std::vector<int> { 4 }));
}

// --- Slot rows ---------------------------------------------------------------------------------

class SlotRows : public ::testing::Test {
protected:
    // Sixty slots named "Preset 1" to "Preset 60", so row r shows the name with r + 1.
    SlotRows()
    {
        std::vector<std::shared_ptr<PresetListItemObject>> slots;
        for (int slot = 0; slot < 60; ++slot)
            slots.push_back(
                std::make_shared<PresetListItemObject>(resources, "Preset " + std::to_string(slot + 1)));
        model.setItems(std::move(slots));
    }
    // As with a JUCE list box, the caller owns the components that refreshComponentForRow returns.
    // This body runs before the members are destroyed, so the rows go while the model and the
    // resources still exist.
    ~SlotRows() override
    {
        for (juce::Component* made : rows)
            delete made;
    }

    // The row component for `row`, re-using `existing` when given; sized as the dialogs show it.
    SlotListItem& refresh(int row, bool selected, SlotListItem* existing = nullptr)
    {
        // The model takes over `existing` and may hand back the same component or another in its
        // place, so its entry goes first; otherwise it could be deleted twice. `existing` must
        // have come from an earlier refresh, since erasing the end iterator is undefined.
        if (existing != nullptr)
            rows.erase(std::find(rows.begin(), rows.end(), existing));
        juce::Component* made = model.refreshComponentForRow(row, selected, existing);
        rows.push_back(made);
        // Casting to a reference throws if the model ever makes another type of row, which fails
        // the test at once.
        auto& item = dynamic_cast<SlotListItem&>(*made);
        item.setSize(412, 44);
        return item;
    }

    // Must stay above the model, which is initialised with it: members are built in this order and
    // destroyed in reverse.
    Resources resources;
    SlotListViewModel model { resources };
    std::vector<juce::Component*> rows;
};

TEST_F(SlotRows, NumberTheSlotsInTwoDigits)
{
    struct Slot {
        int row;
        const char* number;
    };
    // The number is the row plus one, padded with a zero to two digits. Rows 8 and 9 sit on either
    // side of the change in length: "09", then "10".
    for (const Slot slot : { Slot { 0, "01" }, Slot { 8, "09" }, Slot { 9, "10" }, Slot { 59, "60" } }) {
        SlotListItem& item = refresh(slot.row, false);
        EXPECT_EQ(item.numberLabel().getText(), slot.number) << "row " << slot.row;
        EXPECT_EQ(item.presetNumberString(), slot.number);
        EXPECT_EQ(item.nameLabel().getText(), "Preset " + juce::String(slot.row + 1));
        EXPECT_EQ(item.row.value(), slot.row);
    }
    // A row that no model has filled still gives two digits.
    SlotListItem unfilled;
    EXPECT_EQ(unfilled.presetNumberString(), "00");
}

TEST_F(SlotRows, DrawALineAboveEveryRowButTheFirst)
{
    SlotListItem& first = refresh(0, false);
    SlotListItem& second = refresh(1, false);
    // The sides go top, left, bottom, right, so only the top differs. The single line between two
    // rows belongs to the lower one.
    EXPECT_EQ(first.border.value(), juce::BorderSize<int>(0, 0, 0, 0));
    EXPECT_EQ(second.border.value(), juce::BorderSize<int>(1, 0, 0, 0));
    EXPECT_EQ(pixel(second, 200, 0), spec::global::border_stroke_color);
    EXPECT_NE(pixel(second, 200, 1), spec::global::border_stroke_color);
    EXPECT_NE(pixel(first, 200, 0), spec::global::border_stroke_color);
    // A re-used row takes the line of the row it shows now.
    SlotListItem& reused = refresh(0, false, &second);
    EXPECT_EQ(reused.border.value(), juce::BorderSize<int>(0, 0, 0, 0));
}

TEST_F(SlotRows, MarkTheSelectedRowWithTheCheckIconAndTheSelectedColour)
{
    SlotListItem& item = refresh(3, true);
    EXPECT_TRUE(item.selectedIcon().isVisible());
    EXPECT_NE(item.selectedIcon().drawable(), nullptr);
    EXPECT_EQ(item.numberLabel().findColour(juce::Label::textColourId), spec::save_as::selected_font_color);
    EXPECT_EQ(item.nameLabel().findColour(juce::Label::textColourId), spec::save_as::selected_font_color);
    EXPECT_EQ(item.background.value(), spec::global::selected_row_background);

    // Re-using the component must undo the icon and both text colours, or a row scrolled into view
    // would keep the marks of the one it showed before.
    SlotListItem& again = refresh(3, false, &item);
    EXPECT_FALSE(again.selectedIcon().isVisible());
    EXPECT_EQ(
        again.numberLabel().findColour(juce::Label::textColourId), spec::save_as::unselected_font_color);
    EXPECT_EQ(again.nameLabel().findColour(juce::Label::textColourId), spec::save_as::unselected_font_color);
}

TEST_F(SlotRows, ARefreshWithTheSameObjectStillShowsItAfresh)
{
    SlotListItem& item = refresh(5, false);
    // Counts change notices from the presetObject property. The listener sits on this one
    // component, so the count also relies on the model re-using it below.
    int announced = 0;
    ScopedConnection objects = item.presetObject.connect([&](const auto&) { ++announced; });
    const juce::Drawable* firstIcon = item.selectedIcon().drawable();
    // Changes the shared object in place. The pointer stays equal, so the property sees no change
    // and sends no notice.
    model.items()[5]->name = "Renamed";

    SlotListItem& again = refresh(5, true, &item);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(again.presetObject.value(), model.items()[5]);
    EXPECT_EQ(again.nameLabel().getText(), "Renamed");
    EXPECT_TRUE(again.selectedIcon().isVisible());
    // The icon is set anew as well. The old pointer is only compared, never followed, because its
    // drawable may be gone.
    EXPECT_NE(again.selectedIcon().drawable(), firstIcon);

    // Row 6 holds another object, so now the property does change, exactly once.
    refresh(6, true, &again);
    EXPECT_EQ(announced, 1);
}

TEST_F(SlotRows, LayOutNumberNameAndIcon)
{
    SlotListItem& item = refresh(0, true);
    const juce::Font number = spec::preset_list::slot_number_font();
    const juce::Font name = spec::nav::label_font();
    // Number and name share a baseline at y 28: each label's top is 28 less its font's ascent, so
    // different fonts still line up. Heights are rounded up so that no descender is cut.
    EXPECT_EQ(item.numberLabel().getBounds(),
        juce::Rectangle<int>(16, static_cast<int>(28 - number.getAscent()), 29,
            static_cast<int>(std::ceil(number.getHeight()))));
    // The width 412 - 69 = 343 from x 53 ends at 396, which leaves a margin of 16 on the right,
    // the same as on the left of the number.
    EXPECT_EQ(item.nameLabel().getBounds(),
        juce::Rectangle<int>(53, static_cast<int>(28 - name.getAscent()), 412 - 69,
            static_cast<int>(std::ceil(name.getHeight()))));
    // 26 points square and centred in the 44-point row: the top is 22 - 13 = 9, with 9 left below.
    // From x 373 it ends at 399, 13 short of the right edge.
    EXPECT_EQ(item.selectedIcon().getBounds(), juce::Rectangle<int>(412 - 39, 22 - 13, 26, 26));
    EXPECT_EQ(item.numberLabel().getJustificationType(), spec::preset_list::slot_number_justification);
    EXPECT_EQ(item.nameLabel().getJustificationType(), spec::preset_list::label_justitfication);
    EXPECT_EQ(clicks(item), (Clicks { false, false })); // rows are selectable, nothing in them is clickable
    EXPECT_FALSE(model.canDeleteRow(0));
    EXPECT_FALSE(model.canReorderRow(0));
}

} // namespace
