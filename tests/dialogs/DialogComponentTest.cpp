// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog base: where its parts go, its button row, the keys that end it, the outside input
// that closes it, and which components stay reachable while it is modal.
#include "dialogs/base/DialogComponent.h"
#include "dialogs/style/Dialogs.h"

#include "toolkit/font/Font.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Swap.h"

#include "CaseName.h"
#include "DialogTestSupport.h"
#include "JucePrinters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::key;
using qoru::vael::ui::testing::ModalRun;
using qoru::vael::ui::testing::PrintTo;

using Rect = juce::Rectangle<int>;

// A dialog size, which buttons to add and where they must end up. Bounds are compared only for a
// button that is added, so the other one's stay empty.
struct RowCase {
    std::string name;
    int width;
    int height;
    // Left empty, the dialog keeps its default margin of 25.
    std::optional<int> margin;
    bool cancel;
    bool confirm;
    Rect cancelBounds;
    Rect confirmBounds;
};

class ButtonRow : public ::testing::TestWithParam<RowCase> { };

// A button's y is height - margin - 44, so 261 - 25 - 44 = 192. The size and margin are set before
// the buttons are added, and the bounds are read without any further layout call.
TEST_P(ButtonRow, SitsAboveTheMarginCentredAsAPairOrAlone)
{
    const RowCase& c = GetParam();
    DialogComponent dialog;
    dialog.setSize(c.width, c.height);
    if (c.margin)
        dialog.buttonBottomMargin(*c.margin);
    if (c.cancel)
        dialog.addCancelButton("Cancel", DialogComponent::Cancel);
    if (c.confirm)
        dialog.addConfirmButton("OK", true);
    if (c.cancel) {
        EXPECT_EQ(dialog.cancelButton.getBounds(), c.cancelBounds);
    }
    if (c.confirm) {
        EXPECT_EQ(dialog.confirmButton.getBounds(), c.confirmBounds);
    }
    // Both buttons are members and exist in any case; being a child of the dialog is what shows
    // that one was really added.
    EXPECT_EQ(dialog.cancelButton.getParentComponent() == &dialog, c.cancel);
    EXPECT_EQ(dialog.confirmButton.getParentComponent() == &dialog, c.confirm);
}

// A pair is centred with 46 between: at width 412 it covers 48 to 183 and 229 to 364, leaving 48
// on each side. A single button is centred by itself, (412 - 135) / 2 = 138.5, expected as 139.
// With a margin of 48 the y is 594 - 48 - 44 = 502.
INSTANTIATE_TEST_SUITE_P(Dialog, ButtonRow,
    ::testing::Values(RowCase { "BothAtTheDefaultSize", 412, 261, {}, true, true, { 48, 192, 135, 44 },
                          { 229, 192, 135, 44 } },
        RowCase { "ConfirmAlone", 412, 261, {}, false, true, {}, { 139, 192, 135, 44 } },
        RowCase { "CancelAlone", 240, 300, {}, true, false, { 53, 231, 135, 44 }, {} },
        RowCase {
            "BothOverALargerMargin", 408, 594, 48, true, true, { 46, 502, 135, 44 }, { 227, 502, 135, 44 } }),
    CaseName {});

TEST(Dialog, StartsAt412By261OffTheDesktopWithNoFlags)
{
    DialogComponent dialog;
    EXPECT_EQ(dialog.getBounds().getWidth(), 412);
    EXPECT_EQ(dialog.getBounds().getHeight(), 261);
    EXPECT_FALSE(dialog.isOnDesktop());
    EXPECT_FALSE(dialog.isOpaque());
    EXPECT_EQ(dialog.clearsOn(), DialogComponent::None);
    EXPECT_EQ(dialog.bottomMargin, 25);
    EXPECT_EQ(dialog.getNumChildComponents(), 1) << "only the alert window's own hidden text";
    dialog.clearsOn(DialogComponent::PresetSelected | DialogComponent::FocusMoved);
    // The flags combine bit by bit: 36 is 32 + 4. Called without an argument, clearsOn reads them
    // back.
    EXPECT_EQ(dialog.clearsOn(), 36);
}

TEST(Dialog, PlacesEachPartWhereItsAddOperationSays)
{
    DialogComponent dialog;
    // The expected x values below follow from this width of 408, whose centre is 204.
    dialog.setSize(408, 594);
    dialog.addHeaderTitle("UNSAVED CHANGES", true);
    dialog.addHeaderXButton(dialog_resources(), DialogComponent::Alternate, 24, 24);
    dialog.addIcon(dialog_resources().getDrawableForKey("iconalertcircle"), 80, 64);
    dialog.addImage(juce::Image(juce::Image::ARGB, 480, 278, true), 197, 480, 278);
    dialog.addTitle("Disconnected", 169, 27);
    dialog.addMessage("Make sure your device is powered on.", 267, 16, 96);
    dialog.addLink("Need help?", juce::URL("https://support.invalid/VaelSupport"), 363, 16);

    EXPECT_TRUE(dialog.getProperties().contains(VaelLookAndFeel::hasHeaderProperty));
    EXPECT_TRUE(dialog.getProperties().contains(VaelLookAndFeel::hasHeaderRoundedProperty));
    // 20 high around y 30, or as tall as its font.
    const int headerHeight
        = std::max(20, static_cast<int>(std::ceil(spec::dialogs::header_title_font().getHeight())));
    // With the least height of 20 the title starts at y 20. A taller font makes the label grow
    // around y 30, so its text is not cut off.
    EXPECT_EQ(dialog.headerTitle.getBounds(), Rect(0, 30 - headerHeight / 2, 408, headerHeight));
    EXPECT_EQ(dialog.headerTitle.getText(), "UNSAVED CHANGES");
    EXPECT_EQ(
        dialog.headerTitle.findColour(juce::Label::textColourId), spec::global::dialog_header_text_color);
    // The offset of 24 counts from the right edge: 408 - 24 - 44 = 340.
    EXPECT_EQ(dialog.headerXButton.getBounds(), Rect(340, 24, 44, 44));
    // The cross is 15 wide inside a 44 wide button, so the area that takes clicks is much larger
    // than the picture.
    EXPECT_EQ(dialog.headerXButton.getImageBounds(), juce::Rectangle<float>(14.0f, 14.0f, 15.0f, 15.0f));
    EXPECT_NE(dialog.headerXButton.getNormalImage(), nullptr);
    // The tooltip is "Cancel" even though this button's action is Alternate.
    EXPECT_EQ(dialog.headerXButton.getTooltip(), "Cancel");
    // Centred: (408 - 64) / 2 = 172.
    EXPECT_EQ(dialog.icon.getBounds(), Rect(172, 80, 64, 64));
    EXPECT_NE(dialog.icon.drawable(), nullptr);
    // An image wider than the dialog is still centred, so x goes negative: (408 - 480) / 2 = -36,
    // with 36 hanging over on each side.
    EXPECT_EQ(dialog.image.getBounds(), Rect(-36, 197, 480, 278));
    // The title box is two font heights tall, cut to whole pixels.
    const int titleHeight = static_cast<int>(Font::brandFont(27.0f).getHeight() * 2.0f);
    EXPECT_EQ(dialog.title.getBounds(), Rect(20, 169, 368, titleHeight)) << "inside the side margins";
    // A scale of 1.0 keeps the label from squeezing its text sideways to make it fit.
    EXPECT_EQ(dialog.title.getMinimumHorizontalScale(), 1.0f);
    EXPECT_EQ(dialog.message.getBounds(), Rect(20, 267, 368, 96));
    EXPECT_EQ(dialog.message.getText().getText(), "Make sure your device is powered on.");
    EXPECT_EQ(dialog.message.getText().getWordWrap(), juce::AttributedString::byWord);
    juce::Font linkFont = Font::defaultFont(16.0f);
    // The link is as wide as its text plus 10 and is centred on 204, so only the words and a small
    // edge react to the mouse.
    const int linkWidth = linkFont.getStringWidth("Need help?") + 10;
    EXPECT_EQ(dialog.link.getBounds(),
        Rect(204 - linkWidth / 2, 363, linkWidth, static_cast<int>(linkFont.getHeight())));
    // A HyperlinkButton built with a URL shows that address as its tooltip; in a dialog it must be
    // blank.
    EXPECT_TRUE(dialog.link.getTooltip().isEmpty());
    EXPECT_EQ(
        dialog.link.findColour(juce::HyperlinkButton::textColourId), spec::global::link_button_text_color);
}

// One size reads as one height: a message whose lines are longer than its box wraps at its own
// size instead of being set smaller; only one too tall for its box is made smaller. Headings are
// at least as tall as their font.
TEST(Dialog, MessagesKeepTheirSizeWhereTheyFitAndHeadingsTheirTops)
{
    DialogComponent dialog;
    dialog.setSize(408, 594);
    dialog.addHeaderTitle("SAVE AS", true);
    dialog.addMessage(spec::connection::disconnected_message, 267, 16, 200);
    // In a box 200 high the text fits when wrapped, so the font stays the one asked for.
    EXPECT_EQ(
        dialog.message.getText().getAttribute(0).font.getHeight(), Font::defaultFont(16.0f).getHeight());
    EXPECT_GE(dialog.headerTitle.getHeight(),
        static_cast<int>(std::ceil(spec::dialogs::header_title_font().getHeight())));

    DialogComponent crowded;
    crowded.setSize(408, 594);
    // The same text, width and font size as above in a box only 40 high, so the height alone
    // forces the smaller font.
    crowded.addMessage(spec::connection::disconnected_message, 267, 16, 40);
    EXPECT_LT(
        crowded.message.getText().getAttribute(0).font.getHeight(), Font::defaultFont(16.0f).getHeight());
}

// Neither button takes the focus from a click, and only the confirm button wants it at all, so
// keyboard focus cannot settle on Cancel.
TEST(Dialog, ButtonsTakeTheFocusAsTheyShouldAndTheConfirmButtonIsGreen)
{
    DialogComponent dialog;
    dialog.addCancelButton("Cancel", DialogComponent::Cancel);
    dialog.addConfirmButton("Save", true);
    EXPECT_FALSE(dialog.cancelButton.getWantsKeyboardFocus());
    EXPECT_FALSE(dialog.cancelButton.getMouseClickGrabsKeyboardFocus());
    EXPECT_TRUE(dialog.confirmButton.getWantsKeyboardFocus());
    EXPECT_FALSE(dialog.confirmButton.getMouseClickGrabsKeyboardFocus());
    EXPECT_EQ(
        dialog.confirmButton.findColour(juce::TextButton::buttonColourId), spec::swap::confirm_button_color);
    EXPECT_EQ(dialog.confirmButton.findColour(juce::TextButton::textColourOnId),
        spec::swap::confirm_button_text_color);
    // Index 0 is the back of the child order.
    EXPECT_EQ(dialog.getIndexOfChildComponent(&dialog.confirmButton), 0) << "added behind the others";
}

// build adds the parts to a fresh dialog, press then picks the button in that same dialog, and
// result is what the dialog must end with.
struct ButtonResultCase {
    std::string name;
    std::function<void(DialogComponent&)> build;
    std::function<juce::Button&(DialogComponent&)> press;
    int result;
};

class ButtonResult : public ::testing::TestWithParam<ButtonResultCase> { };

// triggerClick posts the click, so the dialog ends only while run.finished() works through the
// message loop.
TEST_P(ButtonResult, EndsTheDialogWithTheButtonsAction)
{
    DialogComponent dialog;
    GetParam().build(dialog);
    ModalRun run(dialog);
    GetParam().press(dialog).triggerClick();
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), GetParam().result);
}

// The result belongs to the action handed over and not to the button's place: cancelButton gives
// 102 with Alternate. The help button reuses cancelButton and gives 100, and the X gives whatever
// action it was added with.
INSTANTIATE_TEST_SUITE_P(Dialog, ButtonResult,
    ::testing::Values(ButtonResultCase { "Confirm",
                          [](DialogComponent& d) {
                              d.addCancelButton("No", DialogComponent::Alternate);
                              d.addConfirmButton("Yes", true);
                          },
                          [](DialogComponent& d) -> juce::Button& { return d.confirmButton; }, 101 },
        ButtonResultCase { "CancelSideSecondChoice",
            [](DialogComponent& d) {
                d.addCancelButton("No", DialogComponent::Alternate);
                d.addConfirmButton("Yes", true);
            },
            [](DialogComponent& d) -> juce::Button& { return d.cancelButton; }, 102 },
        ButtonResultCase { "Help", [](DialogComponent& d) { d.addHelpButton("Help"); },
            [](DialogComponent& d) -> juce::Button& { return d.cancelButton; }, 100 },
        ButtonResultCase { "CloseX",
            [](DialogComponent& d) {
                d.addHeaderXButton(dialog_resources(), DialogComponent::Alternate, 24, 24);
            },
            [](DialogComponent& d) -> juce::Button& { return d.headerXButton; }, 102 }),
    CaseName {});

// What Escape does: the cancel side, the X of action 100 or a confirm button that cannot be
// cancelled; never the help button.
struct EscapeCase {
    std::string name;
    std::function<void(DialogComponent&)> build;
    // Empty means that Escape is not taken and the dialog stays open. That differs from 0, which
    // does end the dialog.
    std::optional<int> result;
};

class EscapeKey : public ::testing::TestWithParam<EscapeCase> { };

// Asks the rule first through escapeResult() and then sends the key, so the two cannot drift
// apart. keyPressed must return true exactly where there is a result.
TEST_P(EscapeKey, EndsTheDialogOnlyAsCancellingWould)
{
    const EscapeCase& c = GetParam();
    DialogComponent dialog;
    c.build(dialog);
    EXPECT_EQ(dialog.escapeResult(), c.result);
    ModalRun run(dialog);
    EXPECT_EQ(dialog.keyPressed(key(juce::KeyPress::escapeKey)), c.result.has_value());
    if (!c.result) {
        // An ignored key must leave the dialog modal, and there is no result to read, so the case
        // ends here.
        EXPECT_TRUE(dialog.isCurrentlyModal(false));
        return;
    }
    ASSERT_TRUE(run.finished());
    // Compares a number with an optional, which is equal only if the optional holds that number.
    EXPECT_EQ(run.result(), c.result);
}

// The usual pair of buttons, shared by several tests and by the first Escape case.
void cancel_and_confirm(DialogComponent& d)
{
    d.addCancelButton("Cancel", DialogComponent::Cancel);
    d.addConfirmButton("Save", true);
}

// Escape follows a button that cancels with action 100, or a confirm button added with false,
// which gives 101. An Alternate choice beside a confirm button gives nothing, because "No" is an
// answer and not a way out.
INSTANTIATE_TEST_SUITE_P(Dialog, EscapeKey,
    ::testing::Values(EscapeCase { "CancelButton", cancel_and_confirm, 100 },
        EscapeCase { "CancelSideSecondChoiceAlone",
            [](DialogComponent& d) {
                d.addCancelButton("No", DialogComponent::Alternate);
                d.addConfirmButton("Yes", true);
            },
            std::nullopt },
        EscapeCase { "CloseXBesideASecondChoice",
            [](DialogComponent& d) {
                // The X carries Cancel while the button below carries Alternate, so Escape takes
                // the X and gives 100, not 102.
                d.addHeaderXButton(dialog_resources(), DialogComponent::Cancel, 8, 16);
                d.addCancelButton("No", DialogComponent::Alternate);
                d.addConfirmButton("Yes", true);
            },
            100 },
        EscapeCase { "CloseXOfASecondChoiceOnly",
            [](DialogComponent& d) {
                d.addHeaderXButton(dialog_resources(), DialogComponent::Alternate, 24, 24);
                d.addConfirmButton("OK", true);
            },
            std::nullopt },
        EscapeCase { "ConfirmThatCannotBeCancelled",
            [](DialogComponent& d) { d.addConfirmButton("Done", false); }, 101 },
        EscapeCase { "CancellableConfirmAlone", [](DialogComponent& d) { d.addConfirmButton("OK", true); },
            std::nullopt },
        EscapeCase { "HelpWithACloseX",
            [](DialogComponent& d) {
                // With a help button present Escape takes the X whatever its action, here 102. The
                // same X without a help button, two cases up, gives nothing.
                d.addHeaderXButton(dialog_resources(), DialogComponent::Alternate, 24, 24);
                d.addHelpButton("Help");
                d.addConfirmButton("Next", true);
            },
            102 },
        EscapeCase { "HelpWithoutACloseX",
            [](DialogComponent& d) {
                // No X and no cancelling button: Escape still ends the dialog, with 0, and does
                // not report the help button's 100.
                d.addHelpButton("Help");
                d.addConfirmButton("OK", true);
            },
            0 },
        EscapeCase { "NoButtons", [](DialogComponent&) {}, std::nullopt }),
    CaseName {});

// The same modal run sees Return refused while the button is disabled and accepted once it is
// enabled, so the button's state must be read at each key press.
TEST(Dialog, ReturnConfirmsOnlyWhileTheConfirmButtonIsEnabled)
{
    DialogComponent dialog;
    cancel_and_confirm(dialog);
    ModalRun run(dialog);
    dialog.confirmButton.setEnabled(false);
    EXPECT_FALSE(dialog.keyPressed(key(juce::KeyPress::returnKey)));
    EXPECT_TRUE(dialog.isCurrentlyModal(false));
    dialog.confirmButton.setEnabled(true);
    EXPECT_TRUE(dialog.keyPressed(key(juce::KeyPress::returnKey)));
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), 101);

    // The confirmButton member exists here too but was never added, so Return must not be taken.
    DialogComponent withoutConfirm;
    withoutConfirm.addCancelButton("Cancel", DialogComponent::Cancel);
    EXPECT_FALSE(withoutConfirm.keyPressed(key(juce::KeyPress::returnKey)));
}

// Three runs on one dialog, each ended by a different input. The first two have their own scope,
// so a run is over before the next begins.
TEST(Dialog, AnyInputClosesWithCancelOnAKeyOrAClickOutsideAndPassesTheKeyOn)
{
    DialogComponent dialog;
    dialog.addConfirmButton("OK", true);
    dialog.clearsOn(DialogComponent::AnyInput);
    {
        ModalRun run(dialog);
        // The key closes the dialog and is still reported as not handled, so it travels on.
        EXPECT_FALSE(dialog.keyPressed(key('a'))) << "the key still reaches the shortcuts";
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.result(), 100);
    }
    {
        ModalRun run(dialog);
        // Return would normally confirm with 101. AnyInput comes first, so the result is 100.
        dialog.keyPressed(key(juce::KeyPress::returnKey));
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.result(), 100) << "any key, even the confirm button's";
    }
    ModalRun run(dialog);
    // JUCE calls this when the user clicks a component that the modal dialog blocks; the test
    // calls it directly.
    dialog.inputAttemptWhenModal();
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), 100);
}

TEST(Dialog, WithoutAnyInputAClickOutsideIsSwallowedAndOtherKeysPassOn)
{
    DialogComponent dialog;
    cancel_and_confirm(dialog);
    // A flag other than AnyInput is set, so this also shows that having flags at all is not enough
    // to close on a click.
    dialog.clearsOn(DialogComponent::PresetDirty);
    ModalRun run(dialog);
    dialog.inputAttemptWhenModal();
    EXPECT_FALSE(dialog.keyPressed(key('a')));
    EXPECT_TRUE(dialog.isCurrentlyModal(false));
}

// The two components differ only in their ID, so the decision rests on the "MainWindow" ID. A null
// component is refused.
TEST(Dialog, LetsOnlyTheMainWindowReceiveInputWhileModal)
{
    DialogComponent dialog;
    juce::Component mainWindow;
    mainWindow.setComponentID("MainWindow");
    juce::Component other;
    other.setComponentID("PresetList");
    EXPECT_TRUE(dialog.canModalEventBeSentToComponent(&mainWindow));
    EXPECT_FALSE(dialog.canModalEventBeSentToComponent(&other));
    EXPECT_FALSE(dialog.canModalEventBeSentToComponent(nullptr));
}

// The framework's alert window lays itself out for its own (empty) text whenever its look and feel
// changes; a dialog keeps the size it was given.
TEST(Dialog, KeepsItsSizeWhenItsLookAndFeelChanges)
{
    // Declared first so that it is destroyed last, after the components that have used it.
    VaelLookAndFeel lookAndFeel;
    DialogComponent dialog;
    dialog.setSize(448, 703);
    cancel_and_confirm(dialog);
    juce::Component parent;
    parent.addAndMakeVisible(dialog);
    // Setting it on the parent passes the change down to the dialog, where the alert window's own
    // layout would otherwise replace 448 by 703.
    parent.setLookAndFeel(&lookAndFeel);
    EXPECT_EQ(dialog.getWidth(), 448);
    EXPECT_EQ(dialog.getHeight(), 703);
    // The button row must keep its place too: 703 less the margin of 25 and the button height of
    // 44 is 634.
    EXPECT_EQ(dialog.confirmButton.getY(), 703 - 25 - 44);
    // Taken off before the locals are destroyed, since JUCE expects no component to use a look and
    // feel that is being deleted.
    parent.setLookAndFeel(nullptr);
    parent.removeChildComponent(&dialog);
}

} // namespace
