// SPDX-License-Identifier: GPL-3.0-or-later
// The two choosers' lists: the connection list (amplifiers) and the swap list (units), each shown in
// a real list view with the program's own pictures.
#include "assets/Resources.h"
#include "toolkit/list/ListView.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Swap.h"
#include "views/lists/ConnectionListViewModel.h"
#include "views/lists/SwapListViewModel.h"

#include "toolkit/CaseName.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;

// Checks what the rows of the two chooser lists display and what their view models report about
// the selection. Each fixture owns the resources, a view model and a visible list view; the tests
// change the selection or the items and then read the row components the list has created. Two
// tests at the end work closer to the row itself, by setting its index or its item directly. The
// list must have a size, be visible and have its view model before a row can be read, and it is
// detached before the fixture goes away.
juce::Image picture(const Resources& resources, const char* key)
{
    juce::Image image;
    EXPECT_TRUE(resources.getImageForKey(key, image)) << key;
    return image;
}

// Returns the live component of a row. A list box has components only for the rows in or near its
// visible part, so a distant row must be scrolled into view first. A missing component or one of
// another type throws, which fails the test with the row number instead of dereferencing null.
template <typename Row> Row& row_of(ListView& list, int row)
{
    auto* component = dynamic_cast<Row*>(list.getComponentForRowNumber(row));
    if (component == nullptr)
        throw std::runtime_error("no row component for row " + std::to_string(row));
    return *component;
}

juce::Colour text_colour(const juce::Label& label)
{
    return label.findColour(juce::Label::textColourId);
}

// --- Connection list -----------------------------------------------------------------------------

class ConnectionListTest : public ::testing::Test {
protected:
    ConnectionListTest()
    {
        list.setBounds(0, 0, 420, 280);
        // Only a visible list box refreshes its rows when its model changes.
        list.setVisible(true);
        model.setItems({ object({ interface::DeviceSpecificModel::BrantorVX25, "Brantor VX25", 0x0301 },
                             "BrantorVX252x"),
            object({ interface::DeviceSpecificModel::BrantorVX50, "Brantor VX50", 0x0303 }, "BrantorVX502x"),
            object({ interface::DeviceSpecificModel::DravikVX25, "Dravik VX25", 0x0304 }, "DravikVX252x") });
        list.setViewModel(&model);
    }
    // Detaches the list while the view model still exists.
    ~ConnectionListTest() override { list.setViewModel(nullptr); }

    std::shared_ptr<ConnectionListItemObject> object(interface::DeviceInfo device, const char* key)
    {
        return std::make_shared<ConnectionListItemObject>(std::move(device), picture(resources, key));
    }
    ConnectionListItem& row(int index) { return row_of<ConnectionListItem>(list, index); }

    // Declaration order matters: the view model is built from the resources, and the list,
    // declared last, is destroyed first.
    Resources resources;
    ConnectionListViewModel model { resources };
    ListView list;
};

TEST_F(ConnectionListTest, NothingIsChosenUntilARowIsSelected)
{
    EXPECT_FALSE(model.hasSelection.value());
    EXPECT_EQ(model.selectedDevice(), nullptr);
    EXPECT_EQ(row(0).nameLabel().getText(), "Brantor VX25");
    EXPECT_TRUE(row(0).image().getImage().isValid());
}

// The copy is compared by value, including the number 0x0303, and then has to survive a change to
// the object it came from.
TEST_F(ConnectionListTest, TheSelectedRowGivesAnIndependentCopyOfItsAmplifier)
{
    // Starts false, so it can only become true through a callback that carried true.
    bool announced = false;
    auto connection = model.hasSelection.connect([&](const bool& value) { announced = value; });
    list.selectRow(1);

    EXPECT_TRUE(model.hasSelection.value());
    EXPECT_TRUE(announced);
    const auto chosen = model.selectedDevice();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(*chosen,
        (interface::DeviceInfo { interface::DeviceSpecificModel::BrantorVX50, "Brantor VX50", 0x0303 }));

    // Changes the object behind the selected row in place. Neither the copy taken earlier nor the
    // label already shown follows.
    model.items()[1]->device.set({ interface::DeviceSpecificModel::DravikVX25, "Renamed", 7 });
    EXPECT_EQ(chosen->name, "Brantor VX50");
    EXPECT_EQ(row(1).nameLabel().getText(), "Brantor VX50") << "the name is set once per object";
}

// The flag and the device disagree after new items arrive without a selection: the flag stays true
// while no device is selected. Code that acts on the flag still has to check selectedDevice() for
// null.
TEST_F(ConnectionListTest, HasSelectionStaysRaisedAfterTheRowsAreReplaced)
{
    list.selectRow(0);
    model.setItems({ object(
        { interface::DeviceSpecificModel::BrantorVX40s, "Brantor VX40s", 0x0302 }, "BrantorVX252x") });
    EXPECT_TRUE(model.hasSelection.value());
    EXPECT_EQ(model.selectedDevice(), nullptr);
}

TEST_F(ConnectionListTest, CheckIconAndGreenNameOnlyOnTheSelectedRow)
{
    list.selectRow(2);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const bool chosen = index == 2;
        EXPECT_EQ(row(index).selectedIcon().isVisible(), chosen);
        // Every row carries the check drawable; only its visibility marks the selected one.
        EXPECT_NE(row(index).selectedIcon().drawable(), nullptr);
        EXPECT_EQ(text_colour(row(index).nameLabel()),
            chosen ? spec::connection::selected_font_color : spec::connection::unselected_font_color);
    }
}

// The order is top, left, bottom, right. Only row 0 draws a top line; the others rely on the
// bottom line of the row above, so neighbours are separated by 1 point and not 2.
TEST_F(ConnectionListTest, RowsFormOneFramedColumn)
{
    EXPECT_EQ(row(0).border.value(), juce::BorderSize<int>(1, 1, 1, 1));
    EXPECT_EQ(row(1).border.value(), juce::BorderSize<int>(0, 1, 1, 1));
    EXPECT_EQ(row(2).border.value(), juce::BorderSize<int>(0, 1, 1, 1));
    EXPECT_EQ(row(0).borderColour.value(), spec::connection::list_item_border_color);
}

// Valid rows are 0 to 2, so 7 must give null and not read past the items.
TEST_F(ConnectionListTest, SelectionNamingNoRowChoosesNothing)
{
    model.selectSingleRow(7, false);
    EXPECT_EQ(model.selectedDevice(), nullptr);
}

// --- Swap list -----------------------------------------------------------------------------------

class SwapListTest : public ::testing::Test {
protected:
    SwapListTest()
    {
        list.setBounds(0, 0, 412, 498);
        list.setVisible(true);
    }
    ~SwapListTest() override { list.setViewModel(nullptr); }

    // Fills the model with "Unit 0", "Unit 1" and so on, even rows with the bloom picture and odd
    // ones with the bias picture. A negative selection selects nothing. The model is attached
    // last, when items and selection are complete.
    void fill(int count, int selected = -1)
    {
        std::vector<std::shared_ptr<SwapListItemObject>> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(std::make_shared<SwapListItemObject>("Unit " + std::to_string(i),
                picture(resources, i % 2 ? "case_bias_thumbnail" : "case_bloom_thumbnail")));
        model.setItems(std::move(rows));
        if (selected >= 0)
            model.selectSingleRow(selected, false);
        list.setViewModel(&model);
    }
    SwapListItem& row(int index) { return row_of<SwapListItem>(list, index); }
    void showRow(int index) { list.scrollToEnsureRowIsOnscreen(index); }

    Resources resources;
    SwapListViewModel model { resources };
    ListView list;
};

TEST_F(SwapListTest, OnlyTheSelectedRowIsGreenWithACheck)
{
    fill(4, 1);
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const bool chosen = index == 1;
        EXPECT_EQ(row(index).selectedIcon().isVisible(), chosen);
        EXPECT_EQ(text_colour(row(index).nameLabel()),
            chosen ? spec::swap::selected_font_color : spec::swap::unselected_font_color);
        EXPECT_EQ(row(index).nameLabel().getText(), juce::String("Unit ") + juce::String(index));
    }
}

// The test also looks at the row before the last, so rows must be at least 2.
struct LastLineCase {
    const char* name;
    int rows;
    int lastBottom;
};

class SwapListLastLine : public SwapListTest, public ::testing::WithParamInterface<LastLineCase> { };

// The last row has to be scrolled into view before it can be read. The row before it keeps its
// bottom line whatever the length of the list.
TEST_P(SwapListLastLine, LongListsLeaveTheLineUnderTheLastRowToTheFrame)
{
    fill(GetParam().rows);
    showRow(GetParam().rows - 1);
    EXPECT_EQ(row(GetParam().rows - 1).border.value().getBottom(), GetParam().lastBottom);
    EXPECT_EQ(row(GetParam().rows - 2).border.value(), juce::BorderSize<int>(0, 0, 1, 0));
}

// Seven and eight sit on both sides of the limit: eight rows of 62 take 496 of the 498 points, so
// from there on the last row gives up its line.
INSTANTIATE_TEST_SUITE_P(Rows, SwapListLastLine,
    ::testing::Values(
        LastLineCase { "seven", 7, 1 }, LastLineCase { "eight", 8, 0 }, LastLineCase { "twelve", 12, 0 }),
    ui::testing::CaseName {});

TEST_F(SwapListTest, ARowReusedAsTheLastRowOfALongerListLosesItsLine)
{
    // A row that was the last of seven (line below) and is the last of eight after new items: only
    // its index changes, and the line must still go.
    SwapListItem item;
    model.setItems({});
    item.row.set(6);
    item.lastRow.set(true);
    ASSERT_EQ(item.border.value().getBottom(), 1);
    // lastRow stays true here, so the border has to be worked out again from the index alone: 6 is
    // the seventh row, 7 the eighth.
    item.row.set(7);
    EXPECT_EQ(item.border.value().getBottom(), 0);
}

TEST_F(SwapListTest, AReplacedObjectNoLongerReachesTheRow)
{
    fill(2);
    // Holding the first object keeps it alive after the row lets go of it, so it can still be
    // changed below.
    auto first = model.items()[0];
    SwapListItem& shown = row(0);
    auto other = std::make_shared<SwapListItemObject>("Other Unit", picture(resources, "case_jet_thumbnail"));
    shown.item.set(other);
    EXPECT_EQ(shown.nameLabel().getText(), "Other Unit");
    // Image equality means the same shared pixel data, not merely equal pixels.
    EXPECT_TRUE(shown.image().getImage() == other->image.value());

    first->name.set("Changed Later");
    first->image.set(picture(resources, "case_bias_thumbnail"));
    EXPECT_EQ(shown.nameLabel().getText(), "Other Unit");
    EXPECT_TRUE(shown.image().getImage() == other->image.value());
    // Shows that the row still follows its current object, so the unchanged label above is not
    // just a row that ignores every change.
    other->name.set("Renamed Unit");
    EXPECT_EQ(shown.nameLabel().getText(), "Renamed Unit");
}

} // namespace
