// SPDX-License-Identifier: GPL-3.0-or-later
// The preset row in a real list: slot texts, the changed-preset mark with and without the
// selection, the reorder layout, and what the clear handle and drops hand to the row object.
#include "assets/Resources.h"
#include "toolkit/CaseName.h"
#include "toolkit/list/ListView.h"
#include "toolkit/style/Global.h"

#include "PresetRows.h"
#include "toolkit/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;
using qoru::vael::ui::testing::PresetRows;

// Puts real preset rows into a list of 60 presets and checks what they show and what they pass on.
// The model owns the row objects, the list creates and reuses the row views, and a view reports
// clearing and drops through signals of its object, which the tests listen to. Most tests change
// the model and then fetch the row view again, because a view belongs to a row only as long as the
// list keeps it there. The last test uses a view with no list or object at all.
std::vector<std::string> names(int count)
{
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.push_back("Preset " + std::to_string(i + 1));
    return result;
}

juce::Colour colour_of(const juce::Label& label)
{
    return label.findColour(juce::Label::textColourId);
}

class PresetListItemTest : public ::testing::Test {
protected:
    PresetListItemTest()
    {
        // The height of 44 * 8 shows eight of the sixty rows, so the higher ones have to be
        // scrolled to.
        list.setRowHeight(44);
        list.setBounds(0, 0, 260, 44 * 8);
        // Only a visible list box refreshes its rows when its model changes.
        list.setVisible(true);
        list.setViewModel(&model);
    }
    // Detaches the model while both list and model still exist, before the members are destroyed.
    ~PresetListItemTest() override { list.setViewModel(nullptr); }

    PresetListItemView& row(int index)
    {
        // Scrolling comes first because the list has components only for rows on screen. It may
        // also give an existing component to another row, so a reference from an earlier call
        // should not be kept across a call for a distant row.
        list.scrollToEnsureRowIsOnscreen(index);
        auto* component = dynamic_cast<PresetListItemView*>(list.getComponentForRowNumber(index));
        if (component == nullptr)
            throw std::runtime_error("no row " + std::to_string(index));
        return *component;
    }

    Resources resources;
    // Declared after the resources, which its row objects are made with, and therefore destroyed
    // before them.
    PresetRows model { resources, names(60) };
    ListView list;
};

// Slots count from 0 and the text from 1, so slot 8 reads "09".
struct SlotCase {
    const char* name;
    int slot;
    const char* text;
};

class PresetSlotText : public PresetListItemTest, public ::testing::WithParamInterface<SlotCase> { };

TEST_P(PresetSlotText, ShowsTheSlotInTwoDigits)
{
    EXPECT_EQ(row(GetParam().slot).slotLabel().getText(), GetParam().text);
    EXPECT_EQ(row(GetParam().slot).presetNumberString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Slots, PresetSlotText,
    ::testing::Values(
        SlotCase { "first", 0, "01" }, SlotCase { "ninth", 8, "09" }, SlotCase { "last", 59, "60" }),
    ui::testing::CaseName {});

TEST_F(PresetListItemTest, AChangedPresetStaysRedWhenSelected)
{
    model.items()[2]->dirty = true;
    model.items()[3]->dirty = true;
    model.selectSingleRow(2, false);
    // The marks above were written straight into the row objects, so the list has to be told to
    // refresh its rows.
    model.modelChanged();

    EXPECT_EQ(colour_of(row(2).nameLabel()), juce::Colours::red) << "selected and changed";
    EXPECT_EQ(colour_of(row(2).slotLabel()), juce::Colours::red);
    EXPECT_EQ(colour_of(row(3).nameLabel()), juce::Colours::red) << "changed";
    EXPECT_EQ(colour_of(row(1).nameLabel()), spec::global::unselected_font_color);

    // Without the mark each row falls back to the colour of its selection state: row 2 is
    // selected, row 3 is not.
    row(2).setDirty(false);
    EXPECT_EQ(colour_of(row(2).nameLabel()), spec::global::selected_font_color);
    row(3).setDirty(false);
    EXPECT_EQ(colour_of(row(3).slotLabel()), spec::global::unselected_font_color);
}

TEST_F(PresetListItemTest, ReorderModeMovesTheTextsAndShowsBothHandles)
{
    PresetListItemView& shown = row(4);
    EXPECT_EQ(shown.slotLabel().getX(), 16);
    EXPECT_EQ(shown.nameLabel().getX(), 53);
    const int w = shown.getWidth();
    // The name starts at 53 and is w - 69 wide, so it ends 16 pixels before the row's right edge,
    // the same margin as on the left.
    EXPECT_EQ(shown.nameLabel().getWidth(), w - 69);
    EXPECT_FALSE(shown.clearHandle().isVisible());
    EXPECT_FALSE(shown.moveHandle().isVisible());

    model.editMode.set(true);
    PresetListItemView& editing = row(4);
    // Both texts move right by 31, from 16 to 47 and from 53 to 84, to make room for the clear
    // handle, which covers 16 to 35.
    EXPECT_EQ(editing.slotLabel().getX(), 47);
    EXPECT_EQ(editing.nameLabel().getX(), 84);
    EXPECT_EQ(editing.nameLabel().getRight(), editing.moveHandle().getX() - 6)
        << "a long name stops before the handle";
    EXPECT_EQ(editing.clearHandle().getBounds(), juce::Rectangle<int>(16, 13, 19, 19));
    EXPECT_EQ(editing.moveHandle().getBounds(), juce::Rectangle<int>(w - 29, 16, 13, 13));
    EXPECT_TRUE(editing.clearHandle().isVisible());
    EXPECT_TRUE(editing.moveHandle().isVisible());
    EXPECT_NE(editing.clearHandle().getNormalImage(), nullptr);
    EXPECT_NE(editing.moveHandle().getNormalImage(), nullptr);

    model.editMode.set(false);
    EXPECT_EQ(row(4).slotLabel().getX(), 16);
    EXPECT_FALSE(row(4).clearHandle().isVisible());
}

TEST_F(PresetListItemTest, TheClearHandleAsksToClearItsOwnSlot)
{
    model.editMode.set(true);
    // Another row is selected on purpose: a handle that used the selection would report 1 instead
    // of 5.
    model.selectSingleRow(1, false);
    std::vector<int> cleared;
    auto connection = model.items()[5]->clearRequested.connect(
        [&](const interface::AmpIndex& slot) { cleared.push_back(slot.index); });
    row(5).clearHandle().triggerClick();
    ASSERT_TRUE(ui::testing::run_until([&] { return !cleared.empty(); }));
    EXPECT_EQ(cleared, std::vector<int> { 5 });
    EXPECT_EQ(row(5).slotLabel().getText(), "06");
}

// The y is measured inside the row. The insert index names a gap between rows: 0 is before the
// first row and 60 is after the last of the sixty.
struct DropCase {
    const char* name;
    int row;
    int y;
    int insertIndex;
};

class PresetDrop : public PresetListItemTest, public ::testing::WithParamInterface<DropCase> { };

TEST_P(PresetDrop, HandsTheDraggedRowsAndTheInsertPositionToTheRowObject)
{
    std::optional<std::pair<std::vector<int>, int>> dropped;
    auto connection = model.items()[static_cast<std::size_t>(GetParam().row)]->rowsDropped.connect(
        [&](std::vector<int> rows, int insertIndex) {
            dropped = { std::move(rows), insertIndex };
        });
    juce::Component source;
    // A drag carries its row numbers as an array in a var, and they must come out as plain
    // integers in the same order.
    juce::Array<juce::var> rows { 7, 9 };
    row(GetParam().row).itemDropped({ juce::var(rows), &source, { 40, GetParam().y } });
    ASSERT_TRUE(dropped.has_value());
    EXPECT_EQ(dropped->first, (std::vector<int> { 7, 9 }));
    EXPECT_EQ(dropped->second, GetParam().insertIndex);
}

// The halves matter only for row 0: in a row 44 high, y 10 gives gap 0 and y 30 gives gap 1. Row 3
// gives gap 4 at both heights, and row 59 gives 60 even near its top.
INSTANTIATE_TEST_SUITE_P(Positions, PresetDrop,
    ::testing::Values(DropCase { "upperHalfOfRow0", 0, 10, 0 }, DropCase { "lowerHalfOfRow0", 0, 30, 1 },
        DropCase { "upperHalfOfRow3", 3, 10, 4 }, DropCase { "lowerHalfOfRow3", 3, 30, 4 },
        DropCase { "lastRow", 59, 10, 60 }),
    ui::testing::CaseName {});

TEST(PresetListItemAlone, WithoutAnObjectTheHandlesAndDropsDoNothing)
{
    PresetListItemView lonely;
    lonely.setBounds(0, 0, 260, 44);
    lonely.preset(3, "Nobody's");
    lonely.setEditing(true);
    juce::Component source;
    lonely.itemDropped({ juce::var(juce::Array<juce::var> { 1 }), &source, { 10, 10 } });
    // Called directly, so it runs at once and needs a handler to be set: an empty std::function
    // would throw.
    lonely.clearHandle().onClick();
    EXPECT_EQ(lonely.slotLabel().getText(), "04");
}

} // namespace
