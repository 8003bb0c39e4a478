// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog manager: one dialog at a time over the overlay, every result delivered once, the
// replacement and close-on rules, and the popup menus' placement and choices.
#include "dialogs/base/DialogComponentManager.h"

#include "CaseName.h"
#include "DialogTestSupport.h"
#include "JucePrinters.h"
#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::PrintTo;
using qoru::vael::ui::testing::run_until;

// One delivered result.
struct Delivery {
    int result;
    // Used only to compare identity. A shared pointer here would keep the dialog alive and spoil
    // the tests that check its release.
    DialogComponent* dialog;
};

// The dialog most tests show, in its default size of 412 by 261: Cancel ends it with 100, OK with
// 101. The flags name the events on which clearModal() may close it.
std::shared_ptr<DialogComponent> make_dialog(int clearsOn = DialogComponent::None)
{
    auto dialog = std::make_shared<DialogComponent>();
    dialog->addCancelButton("Cancel", DialogComponent::Cancel);
    dialog->addConfirmButton("OK", true);
    dialog->clearsOn(clearsOn);
    return dialog;
}

// Holds a manager whose overlay fills a 1000 by 800 root component, and a log of the results its
// callbacks receive.
class Manager : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.setSize(1000, 800);
        // Added without being made visible, since showing and hiding the overlay is the manager's
        // part.
        root.addChildComponent(manager->modalComponent());
        manager->modalComponent()->setBounds(root.getLocalBounds());
    }
    void TearDown() override
    {
        // One test destroys the manager itself, so it may be null here.
        if (manager != nullptr)
            manager->exitModal();
        // Runs callbacks still queued while the fixture exists; some capture it and would
        // otherwise run after its end.
        settle();
        // The animator belongs to the desktop and is shared by all tests, so a fade left running
        // would reach into the next one. False stops it without jumping to its end.
        animator().cancelAllAnimations(false);
    }

    static juce::ComponentAnimator& animator() { return juce::Desktop::getInstance().getAnimator(); }

    // A callback that records what it receives, kept apart from the fixture's lifetime.
    DialogComponentManager::Callback recorder()
    {
        return [log = log_](int result, std::shared_ptr<DialogComponent> dialog) {
            log->push_back({ result, dialog.get() });
        };
    }
    const std::vector<Delivery>& deliveries() const { return *log_; }
    // Waits for at least this many results. Extra ones do not fail it, so tests that demand
    // exactly one call settle() and then check the size.
    bool delivered(std::size_t count)
    {
        return run_until([&] { return log_->size() >= count; }, std::chrono::seconds(2));
    }
    // Lets whatever is still on its way arrive, so a second delivery would have had its chance.
    static void settle() { qoru::vael::ui::testing::drain_posted(); }

    juce::Component root;
    // A pointer so that a test can destroy the manager early. Declared after the root, it is also
    // destroyed before it.
    std::unique_ptr<DialogComponentManager> manager = std::make_unique<DialogComponentManager>();

private:
    std::shared_ptr<std::vector<Delivery>> log_ = std::make_shared<std::vector<Delivery>>();
};

TEST_F(Manager, ShowsTheDialogCentredOverTheOverlayAndDeliversItsResultOnce)
{
    auto dialog = make_dialog();
    manager->showDialog(dialog, recorder());
    EXPECT_TRUE(manager->isShowing());
    EXPECT_EQ(manager->currentDialog(), dialog);
    EXPECT_EQ(dialog->getParentComponent(), manager->modalComponent());
    // Centred in 1000 by 800: (1000 - 412) / 2 = 294, and (800 - 261) / 2 = 269.5, rounded to 270.
    EXPECT_EQ(dialog->getBounds(), juce::Rectangle<int>(294, 270, 412, 261));
    // False asks whether the dialog is modal at all, not whether it is the foremost one.
    EXPECT_TRUE(dialog->isCurrentlyModal(false));

    // The click is posted and not run at once, so the result has to be waited for.
    dialog->confirmButton.triggerClick();
    ASSERT_TRUE(delivered(1));
    settle();
    ASSERT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(deliveries()[0].result, 101);
    EXPECT_EQ(deliveries()[0].dialog, dialog.get());
    EXPECT_FALSE(manager->isShowing()) << "shown with hideWhenDone";
    EXPECT_EQ(manager->currentDialog(), dialog) << "stays current";
}

TEST_F(Manager, KeepsTheDialogAliveUntilItsCallbackHasRun)
{
    std::weak_ptr<DialogComponent> watched;
    {
        auto dialog = make_dialog();
        // Observes the dialog without owning it. With the local pointer moved away, only the
        // manager's side can keep it alive.
        watched = dialog;
        manager->showDialog(std::move(dialog), recorder(), false);
    }
    manager->exitModal();
    // The result is still on its way at this point, and the callback will be handed the dialog.
    EXPECT_FALSE(watched.expired());
    ASSERT_TRUE(delivered(1));
    EXPECT_EQ(deliveries()[0].result, 0);
}

TEST_F(Manager, ShowingAnotherDialogEndsTheFirstWithZeroAndKeepsTheOverlayUp)
{
    auto first = make_dialog();
    auto second = make_dialog();
    // Another size than the first dialog's, so that the bounds below prove the second was centred
    // by its own: (1000 - 448) / 2 = 276 and (800 - 300) / 2 = 250.
    second->setSize(448, 300);
    manager->showDialog(first, recorder());
    // Takes the first showing's fade to its end, so that an animation found below could only come
    // from the second.
    animator().cancelAllAnimations(true);

    manager->showDialog(second, recorder());
    EXPECT_FALSE(animator().isAnimating(manager->modalComponent())) << "no fade between the two";
    EXPECT_EQ(first->getParentComponent(), nullptr);
    EXPECT_EQ(second->getBounds(), juce::Rectangle<int>(276, 250, 448, 300));
    ASSERT_TRUE(delivered(1));
    EXPECT_EQ(deliveries()[0].result, 0);
    EXPECT_EQ(deliveries()[0].dialog, first.get());
    // The first dialog was to hide the overlay when done, but its late result must not take the
    // overlay from its successor.
    EXPECT_TRUE(manager->isShowing()) << "the first one is no longer current";
    EXPECT_TRUE(second->isCurrentlyModal(false));
    EXPECT_FALSE(first->isCurrentlyModal(false));
}

TEST_F(Manager, ACallbackThatGoesOnWithAnotherDialogKeepsTheOverlay)
{
    auto first = make_dialog();
    auto second = make_dialog();
    manager->showDialog(
        first,
        [this, second, record = recorder()](int result, std::shared_ptr<DialogComponent> dialog) {
            record(result, dialog);
            // Calls back into the manager from within a result callback, which it must allow:
            // flows chain their dialogs this way.
            manager->showDialog(second, record);
        },
        false);
    first->cancelButton.triggerClick();
    ASSERT_TRUE(delivered(1));
    EXPECT_EQ(deliveries()[0].result, 100);
    // The callback records before it shows the second dialog, but both happen in one call, so the
    // second is up once the wait ends.
    EXPECT_TRUE(manager->isShowing());
    EXPECT_EQ(manager->currentDialog(), second);
    EXPECT_EQ(second->getParentComponent(), manager->modalComponent());

    manager->exitModal();
    ASSERT_TRUE(delivered(2));
    EXPECT_EQ(deliveries()[1].result, 0);
    EXPECT_FALSE(manager->isShowing());
}

TEST_F(Manager, ExitModalEndsTheDialogWithZeroOnceAndLeavesItCurrent)
{
    auto dialog = make_dialog();
    // With false the result does not hide the overlay, so the hiding checked below is the work of
    // exitModal().
    manager->showDialog(dialog, recorder(), false);
    manager->exitModal();
    manager->exitModal();
    EXPECT_FALSE(manager->isShowing());
    ASSERT_TRUE(delivered(1));
    settle();
    EXPECT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(deliveries()[0].result, 0);
    EXPECT_EQ(manager->currentDialog(), dialog);
}

TEST_F(Manager, AnEmptyDialogShowsNothingAndCallsNothing)
{
    manager->showDialog(nullptr, recorder());
    EXPECT_FALSE(manager->isShowing());
    EXPECT_EQ(manager->currentDialog(), nullptr);
    // 0x3f sets the lowest six flags at once; with no current dialog there is nothing for them to
    // close.
    manager->clearModal(0x3f);
    manager->exitModal();
    settle();
    EXPECT_TRUE(deliveries().empty());
}

TEST_F(Manager, ResultsPendingWhenTheManagerGoesAreDroppedAndTheDialogIsReleased)
{
    auto dialog = make_dialog();
    manager->showDialog(dialog, recorder());
    // Destroyed while the dialog is still modal and its callback waiting, which must both end the
    // modal state and drop the callback.
    manager.reset();
    EXPECT_FALSE(dialog->isCurrentlyModal(false)) << "nothing stays blocked";
    settle();
    EXPECT_TRUE(deliveries().empty());
    // Only the local pointer is left, so neither the manager nor a queued callback still holds the
    // dialog.
    EXPECT_EQ(dialog.use_count(), 1);
}

TEST_F(Manager, ShowingTheSameDialogAgainEndsItsFirstShowing)
{
    auto dialog = make_dialog();
    manager->showDialog(dialog, recorder());
    manager->showDialog(dialog, recorder());
    ASSERT_TRUE(delivered(1));
    EXPECT_EQ(deliveries()[0].result, 0);
    // The 0 of the first showing arrives after the second has begun and must not end it, although
    // both concern the same object.
    EXPECT_TRUE(dialog->isCurrentlyModal(false));
    EXPECT_TRUE(manager->isShowing());
    dialog->confirmButton.triggerClick();
    ASSERT_TRUE(delivered(2));
    EXPECT_EQ(deliveries()[1].result, 101);
}

// One pairing of the flags a dialog carries with those raised, and whether they close it.
struct ClearCase {
    std::string name;
    int dialogFlags;
    int raised;
    bool closes;
};

class ClearModal : public Manager, public ::testing::WithParamInterface<ClearCase> { };

TEST_P(ClearModal, ClosesTheCurrentDialogOnlyWhenItCarriesARaisedFlag)
{
    const ClearCase& c = GetParam();
    auto dialog = make_dialog(c.dialogFlags);
    manager->showDialog(dialog, recorder());
    manager->clearModal(c.raised);
    // Checked before any message runs: the dialog closes within clearModal() itself, and only the
    // callback comes later.
    EXPECT_EQ(manager->isShowing(), !c.closes);
    EXPECT_EQ(dialog->isCurrentlyModal(false), !c.closes);
    if (c.closes) {
        ASSERT_TRUE(delivered(1));
        EXPECT_EQ(deliveries()[0].result, 0);
    }
}

// A shared bit decides, not equality: 36 is 32 + 4, and PresetSelected or FocusMoved alone closes
// such a dialog. A dialog with 0 stays open even when 0x3f is raised.
INSTANTIATE_TEST_SUITE_P(Manager, ClearModal,
    ::testing::Values(
        ClearCase { "SelectedPresetClosesAChangeEffectDialog", 36, DialogComponent::PresetSelected, true },
        ClearCase { "SelectedPresetLeavesASaveAs", 1, DialogComponent::PresetSelected, false },
        ClearCase { "CleanPresetClosesASaveAs", 1, DialogComponent::PresetClean, true },
        ClearCase { "FocusMoveClosesAChangeEffectDialog", 36, DialogComponent::FocusMoved, true },
        ClearCase { "ChoiceGoneClosesTheDeviceChooser", 16, DialogComponent::DeviceChoiceGone, true },
        ClearCase { "DirtyPresetLeavesTheChooser", 16, DialogComponent::PresetDirty, false },
        ClearCase { "NoFlagsNeverClose", 0, 0x3f, false }),
    CaseName {});

TEST_F(Manager, AfterAPopupMenuClearModalClosesNothingUntilTheNextDialog)
{
    auto dialog = make_dialog(DialogComponent::PresetSelected);
    manager->showDialog(dialog, recorder());
    juce::Component anchor;
    anchor.setBounds(600, 10, 44, 44);
    root.addAndMakeVisible(anchor);
    manager->showPopupMenu(anchor, { PopupMenuItem { "Rename", [] {}, std::nullopt, true } });
    // Closes the menu at once so that it does not stay open beyond the test.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ(manager->currentDialog(), nullptr);
    manager->clearModal(DialogComponent::PresetSelected);
    // The menu has taken the place of the current dialog, so a flag this dialog carries no longer
    // reaches it, though it is still modal.
    EXPECT_TRUE(dialog->isCurrentlyModal(false));

    auto next = make_dialog(DialogComponent::PresetSelected);
    manager->showDialog(next, recorder());
    manager->clearModal(DialogComponent::PresetSelected);
    EXPECT_FALSE(next->isCurrentlyModal(false));
}

TEST(PopupMenu, ATargetAreaEndsAtTheAnchorsRightEdgeFivePointsLower)
{
    // The x is the anchor's right edge less 180: 500 + 44 - 180 = 364. The y is 300 + 5, and the
    // size stays the anchor's.
    EXPECT_EQ(DialogComponentManager::popupTargetArea({ 500, 300, 44, 44 }),
        juce::Rectangle<int>(364, 305, 44, 44));
    // An anchor that is itself 180 wide keeps its x: 20 + 180 - 180 = 20.
    EXPECT_EQ(
        DialogComponentManager::popupTargetArea({ 20, 40, 180, 30 }), juce::Rectangle<int>(20, 45, 180, 30));
}

struct ChoiceCase {
    std::string name;
    int result;
    std::string ran;
};

class PopupChoice : public ::testing::TestWithParam<ChoiceCase> { };

TEST_P(PopupChoice, RunsOnlyTheChosenEnabledItem)
{
    // Actions append to it, so one that ran twice would show as "bypassbypass".
    std::string ran;
    const std::vector<PopupMenuItem> items {
        { "Bypass", [&] { ran += "bypass"; }, std::nullopt, true },
        { "Remove", [&] { ran += "remove"; }, std::string("Removes the effect."), false },
        { "Add", {}, std::nullopt, true },
    };
    // Results count from 1, so 1 means the first item, and 0 is a menu closed without a choice.
    // The third item has an empty function, which would throw if it were called.
    DialogComponentManager::runPopupChoice(items, GetParam().result);
    EXPECT_EQ(ran, GetParam().ran);
}

// There are three items, so 4 is the first result past the end; it and -1 must be ignored rather
// than used as an index.
INSTANTIATE_TEST_SUITE_P(PopupMenu, PopupChoice,
    ::testing::Values(ChoiceCase { "FirstItem", 1, "bypass" }, ChoiceCase { "DisabledItem", 2, "" },
        ChoiceCase { "ItemWithoutAction", 3, "" }, ChoiceCase { "Dismissed", 0, "" },
        ChoiceCase { "PastTheLastItem", 4, "" }, ChoiceCase { "Negative", -1, "" }),
    CaseName {});

} // namespace
