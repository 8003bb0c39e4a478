// SPDX-License-Identifier: GPL-3.0-or-later
// The busy dialog: its sizes and parts, its button, and text and progress arriving from another
// thread, also after the dialog has gone.
#include "dialogs/base/ModalDialogComponent.h"

#include "CaseName.h"
#include "DialogTestSupport.h"
#include "JucePrinters.h"
#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::drain_posted;
using qoru::vael::ui::testing::key;
using qoru::vael::ui::testing::ModalRun;
using qoru::vael::ui::testing::PrintTo;
using qoru::vael::ui::testing::run_until;

using Rect = juce::Rectangle<int>;

// One row of the layout table. `ring` is the expected place of both the progress ring and the
// icon, since the two share one spot and differ only in visibility. `cancelText` and `button`
// belong together: a row that gives the text must also give the bounds, because the test takes a
// missing `button` to mean that the cancel button was not added.
struct LayoutCase {
    std::string name;
    bool icon;
    std::optional<std::string> cancelText;
    std::optional<std::string> subtitle;
    Rect size;
    Rect ring;
    std::optional<Rect> button;
};

class ModalLayout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(ModalLayout, SizesItselfByItsPartsAndShowsTheRingOrTheIcon)
{
    const LayoutCase& c = GetParam();
    ModalDialogComponent dialog("Syncing...",
        c.icon ? dialog_resources().getDrawableForKey("icontuneractive") : nullptr, c.cancelText, c.subtitle);
    EXPECT_EQ(dialog.getLocalBounds(), c.size);
    EXPECT_EQ(dialog.progressRing.getBounds(), c.ring);
    // The ring and the icon are both laid out in each row, so their bounds are compared even for
    // the one that is hidden.
    EXPECT_EQ(dialog.statusIcon.getBounds(), c.ring);
    EXPECT_EQ(dialog.progressRing.isVisible(), !c.icon);
    EXPECT_EQ(dialog.statusIcon.isVisible(), c.icon);
    EXPECT_EQ(dialog.messageLabel.getBounds(), Rect(0, 150, c.size.getWidth(), 30));
    EXPECT_EQ(dialog.messageLabel.getText(), "Syncing...");
    // The parts are members and exist whether or not they are used, so being a child of the dialog
    // is what tells a part in use from an unused one.
    EXPECT_EQ(dialog.subtitleEditor.getParentComponent() == &dialog, c.subtitle.has_value());
    if (c.subtitle) {
        EXPECT_EQ(dialog.subtitleEditor.getBounds(), Rect(64, 256, 280, 72));
        EXPECT_EQ(dialog.subtitleEditor.getText(), juce::String(*c.subtitle));
        EXPECT_TRUE(dialog.subtitleEditor.isReadOnly());
    }
    EXPECT_EQ(dialog.cancelButton.getParentComponent() == &dialog, c.button.has_value());
    EXPECT_EQ(dialog.confirmButton.getParentComponent(), nullptr) << "never a confirm button";
    if (c.button) {
        EXPECT_EQ(dialog.cancelButton.getBounds(), *c.button);
        if (c.subtitle) {
            // With both parts present the subtitle ends at 256 + 72 = 328 and the button starts at
            // 339, which leaves 11 pixels between them.
            EXPECT_GE(c.button->getY(), dialog.subtitleEditor.getBottom()) << "clear of the subtitle";
        }
    }
    EXPECT_EQ(dialog.clearsOn(), DialogComponent::None);
}

// The widths and positions follow from centring: a 69 pixel ring in 240 gives 85.5, expected as
// 86, and in 408 gives 169.5, expected as 170. A subtitle makes the dialog 408 square with or
// without a button, while a button alone adds 60 to the height of 240. In both button rows the
// button ends 25 above the bottom edge: 231 + 44 = 275 of 300, and 339 + 44 = 383 of 408.
INSTANTIATE_TEST_SUITE_P(Modal, ModalLayout,
    ::testing::Values(LayoutCase { "TextOnly", false, {}, {}, { 0, 0, 240, 240 }, { 86, 61, 69, 69 }, {} },
        LayoutCase { "TextAndSubtitle", false, {}, "This may take a few minutes.", { 0, 0, 408, 408 },
            { 170, 61, 69, 69 }, {} },
        LayoutCase { "TextIconAndButton", true, "Deactivate", {}, { 0, 0, 240, 300 }, { 86, 61, 69, 69 },
            Rect { 53, 231, 135, 44 } },
        LayoutCase { "ButtonAndSubtitle", false, "Cancel", "Please do not disconnect.", { 0, 0, 408, 408 },
            { 170, 61, 69, 69 }, Rect { 137, 339, 135, 44 } }),
    CaseName {});

// The restore's warning in full: every word inside the box, the box inside the dialog, nothing
// to scroll, and no word left alone on the last line.
TEST(Modal, ALongSubtitleIsShownWholeInEvenLines)
{
    const juce::String subtitle
        = "This may take a few minutes. Please do not disconnect from your amp or the internet.";
    ModalDialogComponent dialog("Restore in Progress", nullptr, std::nullopt, subtitle.toStdString());
    const auto& editor = dialog.subtitleEditor;
    EXPECT_EQ(editor.getX(), 64);
    EXPECT_EQ(editor.getY(), 256);
    EXPECT_LE(editor.getBottom(), dialog.getHeight());
    // Counts words by the top edge of their bounds, so words with the same top count as one line.
    // The map is sorted by that edge, which makes its last entry the lowest line.
    std::map<int, int> wordsPerLine;
    int start = 0;
    for (const auto& word : juce::StringArray::fromTokens(subtitle, " ", "")) {
        const auto bounds = editor.getTextBounds({ start, start + word.length() }).getBounds();
        // Steps over the word and the one space after it: "This" covers 0 to 4, so "may" starts at
        // 5. This holds only while the subtitle has single spaces between its words.
        start += word.length() + 1;
        // Checked first because an empty rectangle at the origin would pass the containment check
        // below without any text being shown.
        ASSERT_FALSE(bounds.isEmpty()) << word;
        EXPECT_TRUE(editor.getLocalBounds().contains(bounds)) << word << " at " << bounds.toString();
        ++wordsPerLine[bounds.getY()];
    }
    // With a single line the check on the last line would say nothing about wrapping, and
    // `rbegin()` needs a map that is not empty.
    ASSERT_GE(wordsPerLine.size(), 2u);
    EXPECT_GE(wordsPerLine.rbegin()->second, 2) << "a word alone on the last line";
}

TEST(Modal, ItsButtonAndEscapeEndItWithCancel)
{
    ModalDialogComponent dialog(
        "Tuner is active!", dialog_resources().getDrawableForKey("icontuneractive"), "Deactivate");
    {
        // The inner scope ends this first run before the same dialog is run a second time below.
        ModalRun run(dialog);
        dialog.cancelButton.triggerClick();
        ASSERT_TRUE(run.finished());
        EXPECT_EQ(run.result(), 100);
    }
    ModalRun run(dialog);
    // The key must also be reported as handled, and it ends the run with the same result as the
    // button, 100.
    EXPECT_TRUE(dialog.keyPressed(key(juce::KeyPress::escapeKey)));
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), 100);

    ModalDialogComponent busy("Connecting...", nullptr);
    EXPECT_EQ(busy.escapeResult(), std::nullopt) << "without a button nothing but the manager closes it";
}

TEST(Modal, ProgressGoesToTheRingWhichStartsSpinning)
{
    ModalDialogComponent dialog("Updating...", nullptr);
    EXPECT_EQ(dialog.progressRing.progress(), -1.0);
    dialog.progress(0.5);
    // The call comes from the test's own thread and the value is read back with no message
    // delivery in between, so here the ring has to be updated within the call itself.
    EXPECT_EQ(dialog.progressRing.progress(), 0.5);
    dialog.progress(-1.0);
    EXPECT_EQ(dialog.progressRing.progress(), -1.0);
}

TEST(Modal, TextAndProgressFromAnotherThreadArriveOnTheMessageThread)
{
    ModalDialogComponent dialog("Preparing...", nullptr);
    std::thread worker([&dialog] {
        for (int i = 0; i <= 100; ++i) {
            // The loop includes 100 and divides by a floating point number, so the last value sent
            // is exactly 1.0. It is sent before "Done", which is why the ring can be checked as
            // soon as that text shows.
            dialog.progress(i / 100.0);
            dialog.message("Writing block " + std::to_string(i));
        }
        dialog.message("Done");
    });
    // The worker is joined before any message is delivered. Its updates have been handed over by
    // then, yet the label must still show the text from the constructor.
    worker.join();
    EXPECT_EQ(dialog.messageLabel.getText(), "Preparing...") << "changed only on the message thread";
    ASSERT_TRUE(run_until([&] { return dialog.messageLabel.getText() == "Done"; }));
    EXPECT_EQ(dialog.progressRing.progress(), 1.0);
}

// A worker's last texts may still be on their way when the dialog closes and goes.
TEST(Modal, TextsArrivingAfterTheDialogHasGoneAreDropped)
{
    auto dialog = std::make_unique<ModalDialogComponent>("Updating...", nullptr);
    std::atomic<bool> posted { false };
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            dialog->message("Writing block " + std::to_string(i));
        // Set after the last text has been sent, so the wait below cannot end while the worker is
        // still in its loop.
        posted = true;
    });
    // The message thread keeps delivering while the worker posts, then the dialog goes with
    // texts still queued.
    run_until([&] { return posted.load(); });
    // The worker uses the dialog through the pointer, so it must have ended before `reset()`
    // destroys the dialog.
    worker.join();
    dialog->message("Last words");
    dialog.reset();
    // Delivers what is still queued. A delivery that touched the destroyed dialog would do so
    // here, so getting past this call is the actual check.
    drain_posted();
    SUCCEED() << "nothing reached the dialog after it had gone";
}

} // namespace
