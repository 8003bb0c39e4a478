// SPDX-License-Identifier: GPL-3.0-or-later
// The model chooser: what it offers and preselects, and when a pick is applied (a mouse pick at
// once, a keyboard pick only for the row the arrow keys stop on, 250 ms later).
#include "CaseName.h"
#include "DialogTestSupport.h"
#include "MessageLoop.h"
#include "dialogs/base/DialogComponentManager.h"
#include "dialogs/effect/ChangeEffectDialogComponent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using namespace std::chrono_literals;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::ModalRun;
using qoru::vael::ui::testing::pump_until;

// Five models; `applied` lists the rows whose action ran, in order.
struct Candidates {
    // The default of -1 equals no row index, so no item is marked as selected.
    std::vector<EffectItem> items(int selected = -1)
    {
        std::vector<EffectItem> list;
        for (int row = 0; row < 5; ++row) {
            EffectItem item;
            item.name = "Model " + std::to_string(row);
            // The action holds its own reference to the log and a copy of the row, so one that
            // runs late still writes to valid memory and names the right row.
            item.action = [log = applied, row] { log->push_back(row); };
            item.selected = row == selected;
            // Row 1 alone brings a picture, which leaves the other four rows to the chooser's
            // fallback.
            if (row == 1)
                item.image = juce::Image(juce::Image::ARGB, 54, 88, true);
            list.push_back(std::move(item));
        }
        return list;
    }
    // Shared with the item actions, so picks from several choosers built on the same Candidates
    // land in one log.
    std::shared_ptr<std::vector<int>> applied = std::make_shared<std::vector<int>>();
};

// Sends the key to the list view as a real arrow press would, so the selection moves down one row
// and the delayed pick starts.
void press_down(ChangeEffectDialogComponent& dialog)
{
    dialog.listView.keyPressed(juce::KeyPress(juce::KeyPress::downKey));
}

// Sets the selection directly with no key press before it, which the chooser treats as a mouse
// pick and applies at once.
void click_row(ChangeEffectDialogComponent& dialog, int row)
{
    dialog.swapList.selection(SelectionViewModel::makeSingleRowSelection(row));
}

TEST(ChangeEffectDialog, PreselectsTheCurrentModelOrTheFirstAndAppliesNothingUntilAPick)
{
    Candidates candidates;
    ChangeEffectDialogComponent current(candidates.items(3), dialog_resources(), "amp", true);
    EXPECT_EQ(current.swapList.singleSelectedRow(), 3);
    // Both choosers write to the same log, so the empty check at the end covers a marked row as
    // well as the fallback to row 0.
    ChangeEffectDialogComponent none(candidates.items(), dialog_resources(), "amp", true);
    EXPECT_EQ(none.swapList.singleSelectedRow(), 0);
    // The condition is never true, so this runs the message loop for the full 400 ms, longer than
    // the 250 ms a keyboard pick waits.
    pump_until([] { return false; }, 400ms);
    EXPECT_TRUE(candidates.applied->empty());
}

TEST(ChangeEffectDialog, AppliesAMousePickAtOnce)
{
    Candidates candidates;
    ChangeEffectDialogComponent dialog(candidates.items(0), dialog_resources(), "amp", true);
    click_row(dialog, 2);
    EXPECT_EQ(*candidates.applied, std::vector<int>({ 2 }));
}

TEST(ChangeEffectDialog, AppliesOnlyTheRowTheArrowKeysStopOnAfterTheDelay)
{
    Candidates candidates;
    ChangeEffectDialogComponent dialog(candidates.items(0), dialog_resources(), "amp", true);
    // Three presses from row 0 pass rows 1 and 2 and stop on row 3, with no pumping in between, so
    // no delay can run out on the way.
    for (int i = 0; i < 3; ++i)
        press_down(dialog);
    ASSERT_EQ(dialog.swapList.singleSelectedRow(), 3);
    EXPECT_TRUE(candidates.applied->empty()) << "a keyboard pick waits";
    EXPECT_TRUE(pump_until([&] { return !candidates.applied->empty(); }, 2s));
    // The first pick has arrived by now. Pumping on would bring out a late one for row 1 or 2, or
    // a second run of row 3, and the log would no longer be just { 3 }.
    pump_until([] { return false; }, 400ms);
    EXPECT_EQ(*candidates.applied, std::vector<int>({ 3 }));
}

TEST(ChangeEffectDialog, AMouseClickDropsAKeyboardPickStillWaiting)
{
    Candidates candidates;
    ChangeEffectDialogComponent dialog(candidates.items(0), dialog_resources(), "amp", true);
    press_down(dialog);
    // The key press left row 1 waiting. The click applies row 4 straight away, and if it did not
    // drop the waiting pick the log would end as { 4, 1 }.
    click_row(dialog, 4);
    pump_until([] { return false; }, 400ms);
    EXPECT_EQ(*candidates.applied, std::vector<int>({ 4 }));
}

TEST(ChangeEffectDialog, DestroyedWithAKeyboardPickWaitingAppliesNothing)
{
    Candidates candidates;
    {
        // The inner scope destroys the chooser while row 1 still waits. The log lives outside it,
        // so an action that ran afterwards would be seen.
        ChangeEffectDialogComponent dialog(candidates.items(0), dialog_resources(), "amp", true);
        press_down(dialog);
    }
    pump_until([] { return false; }, 400ms);
    EXPECT_TRUE(candidates.applied->empty());
}

// How a shown chooser with a keyboard pick still waiting goes on: ended by a key, replaced or
// closed by the manager, or left open (the pick then applies).
struct Ending {
    std::string name;
    // Called once the chooser is shown and its pick is waiting. It gets both objects because some
    // endings come from a key in the dialog and others from the manager.
    std::function<void(ChangeEffectDialogComponent&, DialogComponentManager&)> end;
    // The result the dialog ends with; none while it stays open.
    std::optional<int> result;
};

class WaitingPick : public ::testing::TestWithParam<Ending> { };

// Each case shows a chooser through the manager, presses Down once, ends the dialog in its own way
// and waits past the delay. The log must then be empty, or hold row 1 if the dialog stayed open.
TEST_P(WaitingPick, IsDroppedWhenTheDialogEndsWhateverItsResult)
{
    const Ending& ending = GetParam();
    juce::Component window;
    window.setSize(1000, 800);
    DialogComponentManager manager;
    window.addChildComponent(manager.modalComponent());
    // The modal component is given the whole 1000 by 800 window, so dialogs are shown inside an
    // area of real size.
    manager.modalComponent()->setBounds(window.getLocalBounds());

    Candidates candidates;
    // The test keeps its own reference to the end, so the chooser outlives its closing. A pick
    // that never arrives was therefore dropped by the ending and not by the destructor.
    auto dialog
        = std::make_shared<ChangeEffectDialogComponent>(candidates.items(0), dialog_resources(), "amp", true);
    // ClosedByTheManager calls clearModal with FocusMoved, which is meant for dialogs that carry
    // this flag.
    dialog->clearsOn(DialogComponent::PresetSelected | DialogComponent::FocusMoved);
    // Shared with the callback, so a result delivered late still has a list to go to.
    auto results = std::make_shared<std::vector<int>>();
    manager.showDialog(
        dialog, [results](int result, std::shared_ptr<DialogComponent>) { results->push_back(result); });

    press_down(*dialog);
    // Guards the premise: if the pick had already been applied, the cases below would prove
    // nothing about dropping it.
    ASSERT_TRUE(candidates.applied->empty());
    ending.end(*dialog, manager);
    if (ending.result) {
        // The result arrives through the message loop, so it has to be pumped for before front()
        // may be read.
        ASSERT_TRUE(pump_until([&] { return !results->empty(); }, 2s));
        EXPECT_EQ(results->front(), *ending.result);
    }
    // Waits 300 ms beyond the keyboard delay, counted from after the ending, so a pick that
    // survived has had time to run.
    pump_until([] { return false; }, ChangeEffectDialogComponent::keyboardDelay + 300ms);
    // One press from the preselected row 0 makes row 1 the waiting pick, hence { 1 } for the
    // dialog left open.
    if (ending.result)
        EXPECT_TRUE(candidates.applied->empty()) << "the ended dialog's pick arrived after all";
    else
        EXPECT_EQ(*candidates.applied, std::vector<int>({ 1 })) << "the open dialog applies its pick";

    // LeftOpen and ReplacedByAnotherDialog still have a dialog up here. It is closed, posted
    // messages are delivered and animations stopped while the window and manager still exist; the
    // animator belongs to the desktop and would carry on into later tests.
    manager.exitModal();
    qoru::vael::ui::testing::drain_posted();
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
}

// Escape and Return end the chooser with the results of its own buttons, while an ending by the
// manager reports 0. LeftOpen has no result, so the test skips the wait for one.
INSTANTIATE_TEST_SUITE_P(ChangeEffectDialog, WaitingPick,
    ::testing::Values(Ending { "Escape",
                          [](ChangeEffectDialogComponent& dialog, DialogComponentManager&) {
                              dialog.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
                          },
                          DialogComponent::Cancel },
        Ending { "Return",
            [](ChangeEffectDialogComponent& dialog, DialogComponentManager&) {
                dialog.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
            },
            DialogComponent::Confirm },
        Ending { "ReplacedByAnotherDialog",
            [](ChangeEffectDialogComponent&, DialogComponentManager& manager) {
                // Showing a second dialog while the chooser is up makes the manager end the
                // chooser, which reports 0 although nobody pressed a button in it.
                auto next = std::make_shared<DialogComponent>();
                next->addConfirmButton("OK", true);
                manager.showDialog(next);
            },
            0 },
        Ending { "ClosedByTheManager",
            [](ChangeEffectDialogComponent&, DialogComponentManager& manager) {
                manager.clearModal(DialogComponent::FocusMoved);
            },
            0 },
        Ending { "LeftOpen", [](ChangeEffectDialogComponent&, DialogComponentManager&) {}, std::nullopt }),
    CaseName {});

// One way of opening the chooser and what it must then show: category and swapping go into the
// constructor, the remaining fields are compared with the finished dialog.
struct Wording {
    const char* name;
    std::string category;
    bool swapping;
    std::string header;
    std::string message;
    bool cancelShown;
    // Follows from cancelShown: 100 where there is a Cancel button, 101 where Done is the only way
    // out and Escape therefore confirms.
    int escape;
};

class ChangeEffectWording : public ::testing::TestWithParam<Wording> { };

// The size and positions are the same in each case; the texts, the Cancel button and the Escape
// result vary. The list is centred: 18 + 412 + 18 makes the width of 448.
TEST_P(ChangeEffectWording, NamesTheNodeAndOffersItsButtons)
{
    const Wording& expected = GetParam();
    Candidates candidates;
    ChangeEffectDialogComponent dialog(
        candidates.items(0), dialog_resources(), expected.category, expected.swapping);
    EXPECT_EQ(dialog.getWidth(), 448);
    EXPECT_EQ(dialog.getHeight(), 703);
    EXPECT_EQ(dialog.headerTitle.getText().toStdString(), expected.header);
    EXPECT_EQ(dialog.messageLabel.getText().toStdString(), expected.message);
    EXPECT_EQ(dialog.messageLabel.getBounds(), juce::Rectangle<int>(19, 76, 429, 14));
    EXPECT_EQ(dialog.listView.getBounds(), juce::Rectangle<int>(18, 104, 412, 498));
    EXPECT_EQ(dialog.confirmButton.getButtonText(), "Done");
    EXPECT_EQ(dialog.cancelButton.isVisible(), expected.cancelShown);

    // Escape needs a running modal state to end, so the run starts before the key is sent.
    ModalRun run(dialog);
    dialog.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), expected.escape);
}

// With "amp" the header depends on swapping, SWAP AMP or NEW PRESET, while the message stays the
// same. The test names come from the name field, and GoogleTest needs them unique.
INSTANTIATE_TEST_SUITE_P(Nodes, ChangeEffectWording,
    ::testing::Values(Wording { "SwapAmp", "amp", true, "SWAP AMP", "Select an amp", true, 100 },
        Wording { "SwapModulation", "modulation", true, "MODULATION", "Select an effect", true, 100 },
        Wording { "NewPresetAmp", "amp", false, "NEW PRESET", "Select an amp", false, 101 }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ChangeEffectDialog, ShowsTheEmptyPedalForModelsWithoutAThumbnail)
{
    Candidates candidates;
    ChangeEffectDialogComponent dialog(candidates.items(0), dialog_resources(), "amp", true);
    const auto& rows = dialog.swapList.items();
    // Stops the test here if rows are missing, since the lines below index up to row 3.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1]->image.value().getWidth(), 54) << "its own thumbnail";
    EXPECT_TRUE(rows[0]->image.value().isValid());
    // The fallback picture is 27 by 44, half of row 1's 54 by 88 in each direction, so the sizes
    // tell the two apart.
    EXPECT_EQ(rows[0]->image.value().getBounds(), juce::Rectangle<int>(0, 0, 27, 44));
    EXPECT_EQ(rows[3]->name.value(), "Model 3");
}

} // namespace
