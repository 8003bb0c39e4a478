// SPDX-License-Identifier: GPL-3.0-or-later
// What needs the keyboard focus in a window: the preset name field's focus jumps with real key
// presses (and what the line jumped to keeps), and the value tooltip's width while its editor is
// open.
// Needs a display: run by tests/support/run-with-display.sh.
#include "toolkit/controls/PresetNameField.h"
#include "toolkit/controls/TooltipLabel.h"

#include "MessageLoop.h"

#include "device_types/PresetNameVX.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::interface::PresetName;
using qoru::vael::interface::PresetNameVX;
using qoru::vael::ui::testing::run_until;

// A focused window, ready before a field is made: what the field does when it opens happens
// while it shows.
class FocusedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display: run through tests/support/run-with-display.sh";
        window.setBounds(100, 100, 440, 160);
        window.addAndMakeVisible(parking);
        parking.setBounds(0, 130, 100, 24);
        window.addToDesktop(0);
        window.setVisible(true);
        ASSERT_TRUE(run_until([&] {
            parking.grabKeyboardFocus();
            return parking.hasKeyboardFocus(false);
        }));
    }
    void TearDown() override
    {
        field.reset();
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    PresetNameField& open(std::shared_ptr<PresetName> name)
    {
        field = std::make_unique<PresetNameField>(std::move(name));
        window.addAndMakeVisible(*field);
        field->setBounds(10, 10, 420, 110);
        return *field;
    }

    // Runs every message posted so far.
    static void settle()
    {
        bool done = false;
        juce::MessageManager::callAsync([&] { done = true; });
        ASSERT_TRUE(run_until([&] { return done; }));
    }

    // A key press as the window receives it: it goes to the focused editor.
    void press(const juce::KeyPress& key) { window.getPeer()->handleKeyPress(key); }
    void type(char c) { press(juce::KeyPress(c, juce::ModifierKeys(), c)); }

    juce::Component window;
    juce::TextEditor parking;
    std::unique_ptr<PresetNameField> field;
};

using NameFocus = FocusedWindow;

TEST_F(NameFocus, AFullFirstLineMovesOnAndAnEmptiedSecondLineMovesBack)
{
    PresetNameField& name = open(PresetNameVX::fromAmpName("                ", true));
    name.line1().grabKeyboardFocus();
    for (char c : std::string("Bluesma"))
        type(c);
    ASSERT_TRUE(run_until([&] { return name.line1().getText() == "Bluesma"; }));
    settle();
    EXPECT_TRUE(name.line1().hasKeyboardFocus(false));
    type('n');
    ASSERT_TRUE(run_until([&] { return name.line2().hasKeyboardFocus(false); }));
    EXPECT_EQ(name.line1().getText(), "Bluesman");

    type('L');
    type('d');
    ASSERT_TRUE(run_until([&] { return name.line2().getText() == "Ld"; }));
    press(juce::KeyPress(juce::KeyPress::backspaceKey));
    ASSERT_TRUE(run_until([&] { return name.line2().getText() == "L"; }));
    settle();
    EXPECT_TRUE(name.line2().hasKeyboardFocus(false));
    press(juce::KeyPress(juce::KeyPress::backspaceKey));
    ASSERT_TRUE(run_until([&] { return name.line1().hasKeyboardFocus(false); }));
    EXPECT_TRUE(name.saveable.value());
}

// A jump keeps the typing where it was going: the line jumped to keeps its text, the caret at its
// end and nothing selected, so the next key adds to it (filling line 1) or deletes one letter
// (emptying line 2). Focused from outside, a line still selects all its text.
TEST_F(NameFocus, AJumpPutsTheCaretAtTheEndAndSelectsNothing)
{
    PresetNameField& name = open(PresetNameVX::fromAmpName("Bluesma Lead    ", true));
    ASSERT_EQ(name.line2().getText(), "Lead");
    name.line1().grabKeyboardFocus();
    name.line1().moveCaretToEnd();
    type('n');
    ASSERT_TRUE(run_until([&] { return name.line2().hasKeyboardFocus(false); }));
    EXPECT_TRUE(name.line2().getHighlightedRegion().isEmpty()) << "line 2 would be replaced";
    EXPECT_EQ(name.line2().getCaretPosition(), 4);
    type('s');
    ASSERT_TRUE(run_until([&] { return name.line2().getText() == "Leads"; })) << name.line2().getText();

    for (int i = 0; i < 5; ++i)
        press(juce::KeyPress(juce::KeyPress::backspaceKey));
    ASSERT_TRUE(run_until([&] { return name.line1().hasKeyboardFocus(false); }));
    EXPECT_TRUE(name.line1().getHighlightedRegion().isEmpty()) << "line 1 would be wiped";
    EXPECT_EQ(name.line1().getCaretPosition(), 8);
    press(juce::KeyPress(juce::KeyPress::backspaceKey));
    ASSERT_TRUE(run_until([&] { return name.line1().getText() == "Bluesma"; })) << name.line1().getText();

    parking.grabKeyboardFocus();
    name.line1().grabKeyboardFocus();
    ASSERT_TRUE(name.line1().hasKeyboardFocus(false));
    EXPECT_EQ(name.line1().getHighlightedRegion(), juce::Range<int>(0, 7)) << "focused from outside";
}

TEST_F(NameFocus, AFullLineOfAOneLineNameKeepsTheFocus)
{
    PresetNameField& name = open(std::make_shared<PresetName>("", ""));
    name.line1().grabKeyboardFocus();
    for (int i = 0; i < 32; ++i)
        type('a');
    ASSERT_TRUE(run_until([&] { return name.line1().getTotalNumChars() == 31; }));
    settle();
    EXPECT_TRUE(name.line1().hasKeyboardFocus(false));
    EXPECT_TRUE(name.saveable.value());
}

// A name whose first line is already full does not pull the focus into line 2 when it opens.
TEST_F(NameFocus, OpeningWithAFullFirstLineMovesNoFocus)
{
    PresetNameField& name = open(PresetNameVX::fromAmpName("BLUESMANLEAD    ", true));
    settle();
    EXPECT_FALSE(name.line2().hasKeyboardFocus(false));
    EXPECT_TRUE(parking.hasKeyboardFocus(false));
}

// The open editor's text sets the width: 16 for an empty one.
TEST_F(FocusedWindow, AnOpenTooltipEditorSetsItsWidth)
{
    TooltipLabel tooltip;
    window.addAndMakeVisible(tooltip);
    tooltip.setText("0.50", juce::dontSendNotification);
    tooltip.resized();
    ASSERT_GT(tooltip.getWidth(), 16);
    tooltip.setEditable(false, true, false);
    tooltip.showEditor();
    juce::TextEditor* editor = tooltip.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(tooltip.getWidth(), editor->getFont().getStringWidth("0.50") + 16);
    editor->clear();
    tooltip.resized();
    EXPECT_EQ(tooltip.getWidth(), 16);
    tooltip.hideEditor(true);
}

} // namespace
