// SPDX-License-Identifier: GPL-3.0-or-later
// The preset name and slot dialogs and the backup name dialog: their headers, texts and layouts,
// the names and slots they report, and when their confirm buttons may be pressed.
#include "dialogs/preset/AmpPresetSelectDialog.h"
#include "dialogs/preset/BackupDialogComponent.h"
#include "dialogs/preset/ClearPresetDialogComponent.h"
#include "dialogs/preset/NewOverwriteDialogComponent.h"
#include "dialogs/preset/RenameDialogComponent.h"
#include "dialogs/preset/SaveAsDialogComponent.h"

#include "device_types/PresetNameVX.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Overwrite.h"

#include "CaseName.h"
#include "DialogTestSupport.h"
#include "JucePrinters.h"
#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::interface::PresetNameVX;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::drain_posted;
using qoru::vael::ui::testing::PrintTo;

using Rect = juce::Rectangle<int>;
using Rows = std::vector<std::shared_ptr<PresetListItemObject>>;

// The amplifier's 60 slots; every slot listed in `empty` holds no preset.
Rows slots(const std::vector<int>& empty = {})
{
    Rows rows;
    for (int slot = 0; slot < 60; ++slot) {
        const bool isEmpty = std::find(empty.begin(), empty.end(), slot) != empty.end();
        // The index counts from 0 and the name from 1, so slot 0 is "Preset 1" and slot 59 is
        // "Preset 60". The flag is passed along with the text "Empty", and it is what the dialogs'
        // `selectedIsEmpty()` is tested against.
        rows.push_back(std::make_shared<PresetListItemObject>(
            dialog_resources(), isEmpty ? "Empty" : "Preset " + std::to_string(slot + 1), isEmpty));
    }
    return rows;
}

std::shared_ptr<PresetNameVX> vx_name(const std::string& display)
{
    // The returned pointer owns the parsed name. A run of spaces inside the display text stands
    // between the two lines of a name: "My      Preset" shows up as "My" and "Preset" in the tests
    // below.
    return std::shared_ptr<PresetNameVX>(PresetNameVX::fromDisplayName(display));
}

// Whether `row` of the list lies wholly inside its visible area.
bool row_visible(ListView& list, int row)
{
    // The row's top edge relative to the visible area. With rows of 44, row 12 spans 528 to 572,
    // which is beyond a list 362 high, so it counts as visible only once the list has scrolled.
    const int top = row * list.getRowHeight() - list.getViewport()->getViewPositionY();
    return top >= 0 && top + list.getRowHeight() <= list.getViewport()->getViewHeight();
}

// One row of the header table: `slot` counts from 0 as the dialog takes it, while `header` holds
// the number as the user sees it.
struct ClearCase {
    std::string name;
    int slot;
    std::string preset;
    std::string header;
};

class ClearHeader : public ::testing::TestWithParam<ClearCase> { };

// The number is the slot plus one, padded to two digits, and the name follows in capitals: slot 6
// with "Clean Lead" gives "07 CLEAN LEAD".
TEST_P(ClearHeader, NumbersTheSlotFromOneAndCapitalisesTheName)
{
    ClearPresetDialogComponent dialog(GetParam().slot, GetParam().preset);
    EXPECT_EQ(dialog.headerTitle.getText().toStdString(), GetParam().header);
}

// The first and last slots are the edges of the numbering, 0 giving "01" and 59 giving "60".
INSTANTIATE_TEST_SUITE_P(Clear, ClearHeader,
    ::testing::Values(ClearCase { "FirstSlot", 0, "ab", "01 AB" },
        ClearCase { "SeventhSlot", 6, "Clean Lead", "07 CLEAN LEAD" },
        ClearCase { "LastSlot", 59, "Fuzz Wall", "60 FUZZ WALL" }),
    CaseName {});

TEST(Clear, AsksItsQuestionInTheMiddleWithCancelAndYes)
{
    ClearPresetDialogComponent dialog(6, "Clean Lead");
    EXPECT_EQ(dialog.getLocalBounds(), Rect(0, 0, 412, 261));
    EXPECT_FALSE(dialog.getProperties().contains(VaelLookAndFeel::hasHeaderRoundedProperty));
    // The label is centred over the whole dialog height: (261 - 42) / 2 is 109.5, expected as 109.
    EXPECT_EQ(dialog.messageLabel.getBounds(), Rect(0, 109, 412, 42));
    EXPECT_EQ(dialog.messageLabel.getText(), "Are you sure you want to clear this preset?");
    EXPECT_EQ(dialog.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ(dialog.confirmButton.getButtonText(), "Yes");
    // Escape gives 100, the same result the busy dialog reports for its cancel button.
    EXPECT_EQ(dialog.escapeResult(), 100);
}

TEST(Overwrite, KeepsItsQuestionCentredAtAnyHeight)
{
    NewOverwriteDialogComponent dialog("SAVE AS");
    EXPECT_EQ(dialog.getLocalBounds(), Rect(0, 0, 448, 703));
    EXPECT_TRUE(dialog.getProperties().contains(VaelLookAndFeel::hasHeaderRoundedProperty));
    EXPECT_EQ(dialog.headerTitle.getText(), "SAVE AS");
    // Centred at (703 - 42) / 2 = 330.5, expected as 330. The second height below shows that the
    // position is worked out from the size and is not fixed.
    EXPECT_EQ(dialog.messageLabel.getBounds(), Rect(0, 330, 448, 42));
    EXPECT_EQ(dialog.messageLabel.getText().toStdString(), spec::overwrite::message_text);
    EXPECT_EQ(dialog.cancelButton.getButtonText(), "No");
    EXPECT_EQ(dialog.confirmButton.getButtonText(), "Yes");

    // `setSize` lays the dialog out before it returns, so the new positions can be read at once.
    // The label moves to (300 - 42) / 2 = 129, and the button keeps its 25 pixels below it.
    dialog.setSize(448, 300);
    EXPECT_EQ(dialog.messageLabel.getY(), 129);
    EXPECT_EQ(dialog.confirmButton.getY(), 300 - 25 - 44);
    dialog.setText(spec::overwrite::multiple_message_text);
    EXPECT_EQ(dialog.messageLabel.getText().toStdString(), spec::overwrite::multiple_message_text);
}

TEST(Rename, SavesOnlyANameWithTextAndReportsItInTheAmplifiersForm)
{
    RenameDialogComponent dialog(vx_name("Clean    Lead"));
    EXPECT_EQ(dialog.getLocalBounds(), Rect(0, 0, 412, 298));
    EXPECT_EQ(dialog.headerTitle.getText(), "RENAME");
    EXPECT_EQ(dialog.nameField.getBounds(), Rect(18, 96, 376, 106));
    EXPECT_EQ(dialog.confirmButton.getButtonText(), "Save");
    EXPECT_TRUE(dialog.confirmButton.isEnabled());
    ASSERT_TRUE(dialog.nameField.isTwoLine());

    // The second argument asks for a change notification. That arrives as a posted message, so
    // `drain_posted()` has to run before the button's state means anything.
    dialog.nameField.line1().setText("", true);
    dialog.nameField.line2().setText("", true);
    drain_posted();
    EXPECT_FALSE(dialog.confirmButton.isEnabled());
    // Text in one of the two lines is enough, and it may be the second one.
    dialog.nameField.line2().setText("Tone", true);
    drain_posted();
    EXPECT_TRUE(dialog.confirmButton.isEnabled());
    // The empty first line is part of the expected name: "Tone" has to stay on the second line and
    // not move up to the first.
    EXPECT_EQ(dialog.presetName(), PresetNameVX().fieldsToAmpName({ "", "Tone" }));

    // A second dialog that is never edited. Its button must be right straight after construction,
    // before any change notification could have set it.
    RenameDialogComponent empty(vx_name(""));
    EXPECT_FALSE(empty.confirmButton.isEnabled()) << "an empty name cannot be saved from the start";
}

TEST(SaveAs, OpensOnTheGivenSlotScrolledIntoViewAndReportsTheChoice)
{
    // Slot 12 is both the preselected slot and the one empty slot in the list, so the checks below
    // cover the selection and the empty flag together.
    SaveAsDialogComponent dialog(vx_name("Clean    Lead"), dialog_resources(), 12, slots({ 12 }), "SAVE AS");
    EXPECT_EQ(dialog.getLocalBounds(), Rect(0, 0, 448, 703));
    EXPECT_EQ(dialog.headerTitle.getText(), "SAVE AS");
    EXPECT_EQ(dialog.nameField.getBounds(), Rect(18, 76, 412, 106));
    EXPECT_EQ(dialog.listLabel.getBounds(), Rect(18, 214, 340, 20));
    EXPECT_EQ(dialog.listLabel.getText(), "Select an amp slot");
    EXPECT_EQ(dialog.slotList.getBounds(), Rect(18, 240, 412, 362));
    EXPECT_EQ(dialog.slotList.getRowHeight(), 44);
    EXPECT_EQ(dialog.slotList.getOutlineThickness(), 1);
    EXPECT_EQ(dialog.confirmButton.getButtonText(), "Next");
    EXPECT_TRUE(dialog.slotList.isRowSelected(12));
    // Slot 12 lies below the part of the list that shows without scrolling, so the dialog must
    // have scrolled to it while it was being built.
    EXPECT_TRUE(row_visible(dialog.slotList, 12));
    EXPECT_EQ(dialog.selectedSlot(), 12);
    EXPECT_TRUE(dialog.selectedIsEmpty());
    EXPECT_TRUE(dialog.confirmButton.isEnabled());

    dialog.slotList.selectRow(40);
    EXPECT_EQ(dialog.selectedSlot(), 40);
    // Slot 40 holds a preset, so the flag has to change with the selection and not stay as it was
    // for the opening slot.
    EXPECT_FALSE(dialog.selectedIsEmpty());
    // The name is still the one given to the constructor: choosing another slot does not replace
    // it with that slot's preset name.
    EXPECT_EQ(dialog.presetName(), PresetNameVX().fieldsToAmpName({ "Clean", "Lead" }));
}

TEST(SaveAs, StartsANewPresetWithTheDefaultNameOnTwoLines)
{
    SaveAsDialogComponent dialog(vx_name("My      Preset"), dialog_resources(), 3, slots(), "NEW PRESET");
    ASSERT_TRUE(dialog.nameField.isTwoLine());
    EXPECT_EQ(dialog.nameField.line1().getText(), "My");
    EXPECT_EQ(dialog.nameField.line2().getText(), "Preset");
}

// Without a slot to preselect (no empty slot and none current) "Next" would report slot -1.
TEST(SaveAs, NeedsANameAndAChosenSlotToGoOn)
{
    // The name is valid here, so the missing slot is the one thing that can keep the button
    // disabled.
    SaveAsDialogComponent dialog(vx_name("Clean    Lead"), dialog_resources(), -1, slots(), "DUPLICATE TO");
    EXPECT_EQ(dialog.selectedSlot(), -1);
    // With no row chosen the answer is false, so this flag cannot tell an occupied slot from no
    // slot at all. `selectedSlot()` returning -1 does that.
    EXPECT_FALSE(dialog.selectedIsEmpty());
    EXPECT_FALSE(dialog.confirmButton.isEnabled());
    dialog.slotList.selectRow(5);
    EXPECT_TRUE(dialog.confirmButton.isEnabled());
    // The reverse case: slot 5 stays chosen while both lines of the name are emptied, so now the
    // name alone disables the button.
    dialog.nameField.line1().setText("", true);
    dialog.nameField.line2().setText("", true);
    drain_posted();
    EXPECT_FALSE(dialog.confirmButton.isEnabled());
}

TEST(AmpPresetSelect, OpensOnTheGivenSlotAndSavesOnlyAChosenOne)
{
    AmpPresetSelectDialog dialog(dialog_resources(), 47, slots(), "BANK 12: D");
    EXPECT_EQ(dialog.getLocalBounds(), Rect(0, 0, 448, 703));
    EXPECT_EQ(dialog.headerTitle.getText(), "BANK 12: D");
    EXPECT_EQ(dialog.listLabel.getBounds(), Rect(18, 70, 340, 20));
    EXPECT_EQ(dialog.listLabel.getText(), "Select a preset");
    // This list ends at 96 + 506 = 602, the same line as the list of the save dialog (240 + 362).
    // It starts higher because there is no name field above it.
    EXPECT_EQ(dialog.slotList.getBounds(), Rect(18, 96, 412, 506));
    EXPECT_EQ(dialog.confirmButton.getButtonText(), "Save");
    EXPECT_TRUE(row_visible(dialog.slotList, 47));
    EXPECT_EQ(dialog.selectedSlot(), 47);

    // Without a given slot the button waits for a choice. Row 0 is chosen on purpose: it is a
    // valid slot and must not be taken for none.
    AmpPresetSelectDialog none(dialog_resources(), -1, slots(), "BANK 1: A");
    EXPECT_FALSE(none.confirmButton.isEnabled());
    none.slotList.selectRow(0);
    EXPECT_TRUE(none.confirmButton.isEnabled());
    EXPECT_EQ(none.selectedSlot(), 0);
}

TEST(Backup, SavesOnlyANonEmptyNameOfAtMost100Characters)
{
    BackupDialogComponent dialog;
    EXPECT_EQ(dialog.getLocalBounds(), Rect(0, 0, 412, 298));
    EXPECT_EQ(dialog.headerTitle.getText(), "CREATE A BACKUP");
    EXPECT_EQ(dialog.messageLabel.getBounds(), Rect(20, 96, 372, 14));
    EXPECT_EQ(dialog.nameEditor.getBounds(), Rect(20, 122, 372, 44));
    EXPECT_EQ(dialog.noteLabel.getBounds(), Rect(20, 170, 372, 14));
    EXPECT_FALSE(dialog.confirmButton.isEnabled()) << "an empty default name";

    // Setting the name from code updates the button within the call, so nothing is drained before
    // the check.
    dialog.backupName("Backup 2024-05-01");
    EXPECT_TRUE(dialog.confirmButton.isEnabled());
    EXPECT_EQ(dialog.backupName(), "Backup 2024-05-01");

    // Empties the field the way a user would, by selecting the text and deleting it. The button
    // then follows through a posted change, hence the drain.
    dialog.nameEditor.selectAll();
    dialog.nameEditor.deleteBackwards(false);
    drain_posted();
    EXPECT_FALSE(dialog.confirmButton.isEnabled());
    dialog.nameEditor.insertTextAtCaret("x");
    drain_posted();
    EXPECT_TRUE(dialog.confirmButton.isEnabled());

    // The field already holds "x", so 120 more characters would make 121. The insertion is cut to
    // fit and not refused as a whole: "x" and 99 of the "y" remain. The text is plain ASCII, so
    // the byte count of the returned string equals its number of characters.
    dialog.nameEditor.insertTextAtCaret(juce::String::repeatedString("y", 120));
    EXPECT_EQ(dialog.backupName().size(), 100u);
    dialog.nameEditor.insertTextAtCaret("z");
    EXPECT_EQ(dialog.backupName().size(), 100u) << "a 101st character is refused";
}

} // namespace
