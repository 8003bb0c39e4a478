// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter input filter on the framework's own text editor: typed keys and pasted text,
// with and without a selection, for every parameter type.
#include "toolkit/controls/ParameterInputFilter.h"

#include "CaseName.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using qoru::vael::model::ParameterType;
using qoru::vael::ui::ParameterInputFilter;
namespace model = qoru::vael::model;

// One case: the editor's text and selection before, what is entered, and the whole text
// afterwards. A rejected input is written as an expected text equal to the text before.
struct Typing {
    const char* name;
    ParameterType type;
    const char* text; // before
    int selectionStart; // the caret when the selection is empty
    int selectionEnd;
    const char* input; // one character is typed, more are pasted
    const char* expected;
};

using qoru::vael::ui::testing::PrintTo;

class ParameterInput : public ::testing::TestWithParam<Typing> { };

// The editor's own insertion path: a key press for one character, insertTextAtCaret (what paste
// calls) for more.
void enter(juce::TextEditor& editor, const juce::String& input)
{
    // The editor reports the key as handled even when the filter turns the character away, so this
    // holds for the rejected cases too. A failure here leaves only this helper; the test goes on
    // to its own checks.
    if (input.length() == 1)
        ASSERT_TRUE(editor.keyPressed(juce::KeyPress(input[0], juce::ModifierKeys(), input[0])));
    else
        editor.insertTextAtCaret(input);
}

TEST_P(ParameterInput, LeavesTheEditorHoldingTheExpectedText)
{
    const Typing& c = GetParam();
    juce::TextEditor editor;
    editor.setSize(120, 24);
    // The editor takes ownership of the filter and deletes it, hence the bare new.
    editor.setInputFilter(new ParameterInputFilter(c.type), true);
    // The starting text is set without a change notification.
    editor.setText(c.text, false);
    editor.setHighlightedRegion({ c.selectionStart, c.selectionEnd });
    // An empty selection stands for a plain caret, which is placed explicitly so that the
    // insertion point is certain.
    if (c.selectionStart == c.selectionEnd)
        editor.setCaretPosition(c.selectionStart);

    enter(editor, c.input);

    EXPECT_EQ(editor.getText().toStdString(), c.expected);
    // Whatever the filter cleared, the caret ends behind what was inserted.
    const std::string expected = c.expected;
    const std::string before = c.text;
    // An unchanged text normally means the input was rejected, and then there is no inserted text
    // to look for. The point typed over a selected point also leaves the text as it was, so its
    // caret is not checked.
    if (expected != before) {
        // The last occurrence is the inserted one in these cases. Pasting 25 over a zero gives
        // position 0 plus length 2, so caret 2; a second 0 typed after a 0 is found at 1, so caret
        // 2, where a search from the front would give 1.
        EXPECT_EQ(editor.getCaretPosition(),
            static_cast<int>(expected.rfind(c.input) + std::string(c.input).size()));
    }
}

// Zeros already there give way to a digit, a minus or a pasted number, but not to another zero,
// and a point keeps them. The limit of seven characters counts what remains after the selection is
// replaced: 7 - 1 + 1 = 7 is still taken, 7 + 1 is not. The last case pins down that a paste is
// not checked character by character: 1a goes in whole, though a alone is rejected.
INSTANTIATE_TEST_SUITE_P(Continuous, ParameterInput,
    ::testing::Values(Typing { "DigitReplacesALoneZero", model::kParameterContinuous, "0", 1, 1, "5", "5" },
        Typing { "DigitBeforeZerosReplacesThem", model::kParameterContinuous, "00", 0, 0, "5", "5" },
        Typing { "DigitOverTheSelectedZero", model::kParameterContinuous, "0", 0, 1, "7", "7" },
        Typing { "MinusReplacesAZero", model::kParameterContinuous, "0", 1, 1, "-", "-" },
        Typing { "PastedNumberReplacesAZero", model::kParameterContinuous, "0", 1, 1, "25", "25" },
        Typing { "ZeroAfterAZeroIsRejected", model::kParameterContinuous, "0", 1, 1, "0", "0" },
        Typing { "ZeroAfterTwoZerosIsRejected", model::kParameterContinuous, "00", 2, 2, "0", "00" },
        Typing { "ZeroIntoAnEmptyEditor", model::kParameterContinuous, "", 0, 0, "0", "0" },
        Typing { "PointAfterAZeroKeepsIt", model::kParameterContinuous, "0", 1, 1, ".", "0." },
        Typing { "DigitAppends", model::kParameterContinuous, "12", 2, 2, "3", "123" },
        Typing { "SecondPointIsRejected", model::kParameterContinuous, "1.5", 3, 3, ".", "1.5" },
        Typing { "PointOverTheSelectedPoint", model::kParameterContinuous, "1.5", 1, 2, ".", "1.5" },
        Typing { "SevenCharactersTakeNoMore", model::kParameterContinuous, "1234567", 7, 7, "8", "1234567" },
        Typing {
            "SevenWithOneSelectedTakeOne", model::kParameterContinuous, "1234567", 6, 7, "8", "1234568" },
        Typing { "LetterIsRejected", model::kParameterContinuous, "1", 1, 1, "a", "1" },
        Typing { "OneAllowedCharacterCarriesTheRest", model::kParameterContinuous, "", 0, 0, "1a", "1a" }),
    qoru::vael::ui::testing::CaseName {});

// Two results differ from the continuous type: a letter is taken, and a pasted 10 after a zero is
// rejected. With 00 and only the first zero selected, typing 3 leaves 3, so the zero outside the
// selection is cleared as well.
INSTANTIATE_TEST_SUITE_P(Discrete, ParameterInput,
    ::testing::Values(Typing { "DigitReplacesALoneZero", model::kParameterDiscrete, "0", 1, 1, "3", "3" },
        Typing { "DigitReplacesSelectedZeros", model::kParameterDiscrete, "00", 0, 1, "3", "3" },
        Typing { "ZeroAfterAZeroIsRejected", model::kParameterDiscrete, "0", 1, 1, "0", "0" },
        Typing { "PastedTenAfterAZeroIsRejected", model::kParameterDiscrete, "0", 1, 1, "10", "0" },
        Typing { "MinusIntoAnEmptyEditor", model::kParameterDiscrete, "", 0, 0, "-", "-" },
        Typing { "MinusReplacesAZero", model::kParameterDiscrete, "0", 1, 1, "-", "-" },
        Typing { "LetterIsTaken", model::kParameterDiscrete, "1", 1, 1, "a", "1a" },
        Typing { "LetterAfterAZeroKeepsIt", model::kParameterDiscrete, "0", 1, 1, "a", "0a" },
        Typing { "DigitAppends", model::kParameterDiscrete, "12", 2, 2, "3", "123" }),
    qoru::vael::ui::testing::CaseName {});

// The list types do no zero handling, so a second 0 is simply added to the first. The value 9 is
// cast in to reach the filter with a type outside the named ones, which must take nothing.
INSTANTIATE_TEST_SUITE_P(OtherTypes, ParameterInput,
    ::testing::Values(Typing { "ListTakesAnything", model::kParameterList, "x", 1, 1, "a", "xa" },
        Typing { "ListBoolTakesAnything", model::kParameterListBool, "0", 1, 1, "0", "00" },
        Typing { "NoneTakesNothing", model::kParameterNone, "", 0, 0, "5", "" },
        Typing { "NoneTakesNoPaste", model::kParameterNone, "1", 1, 1, "23", "1" },
        Typing { "UnknownTypeTakesNothing", static_cast<ParameterType>(9), "", 0, 0, "5", "" }),
    qoru::vael::ui::testing::CaseName {});

// The clear happens inside the editor's insertion; its undo history must still describe the text.
TEST(ParameterInputUndo, AClearedZeroLeavesAConsistentHistory)
{
    // The keys 0, 5 and 1 are typed in turn: the 5 clears the 0 while it is being inserted, and
    // the 1 is added behind it, which gives 51.
    juce::TextEditor editor;
    editor.setSize(120, 24);
    editor.setInputFilter(new ParameterInputFilter(model::kParameterContinuous), true);
    ASSERT_TRUE(editor.keyPressed(juce::KeyPress('0', juce::ModifierKeys(), '0')));
    ASSERT_TRUE(editor.keyPressed(juce::KeyPress('5', juce::ModifierKeys(), '5')));
    ASSERT_TRUE(editor.keyPressed(juce::KeyPress('1', juce::ModifierKeys(), '1')));
    EXPECT_EQ(editor.getText(), "51");
    // A single undo takes back all three key presses together, including the cleared zero, so the
    // editor is empty again and no stray 0 is left.
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(editor.getText(), "");
    // Redo replays the insertions and the clear in order. If the clear were not in the history,
    // the replay could bring the 0 back or put characters in the wrong place.
    EXPECT_TRUE(editor.redo());
    EXPECT_EQ(editor.getText(), "51");
    EXPECT_EQ(editor.getCaretPosition(), 2);
}

} // namespace
