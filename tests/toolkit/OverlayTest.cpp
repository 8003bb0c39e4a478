// SPDX-License-Identifier: GPL-3.0-or-later
// The modal overlay, the debounce and the empty-state message.
#include "toolkit/components/BlurComponent.h"
#include "toolkit/components/EmptyStateComponent.h"
#include "toolkit/style/Global.h"
#include "toolkit/timing/DelayedExecute.h"

#include "JucePrinters.h"
#include "MessageLoop.h"
#include "PaintedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace qoru::vael::ui;
using namespace std::chrono_literals;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::run_until;

// Each test gets its own 800 by 600 overlay on no window and two dialogs of different sizes. The
// dialogs are held by shared pointers here too, so a test can still ask a dialog for its parent
// after the overlay has let it go.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        overlay.setSize(800, 600);
        // The odd size pins the rounding of the centre: (800 - 301) / 2 = 249.5 must land on 250,
        // and (600 - 201) / 2 = 199.5 on 200.
        dialogA->setSize(301, 201);
        dialogB->setSize(200, 100);
    }
    // The animator belongs to the Desktop singleton and outlives the fixture, so a fade left
    // running would reach into the next test. Passing false stops it without jumping to its end
    // values.
    void TearDown() override { animator().cancelAllAnimations(false); }

    static juce::ComponentAnimator& animator() { return juce::Desktop::getInstance().getAnimator(); }

    BlurComponent overlay;
    std::shared_ptr<juce::Component> dialogA = std::make_shared<juce::Component>();
    std::shared_ptr<juce::Component> dialogB = std::make_shared<juce::Component>();
};

TEST_F(Overlay, HoldsTheDialogInItsCentreOverADropShadow)
{
    overlay.show(nullptr, dialogA, true, true);
    EXPECT_TRUE(overlay.isShowing());
    EXPECT_TRUE(animator().isAnimating(&overlay)) << "fades in";
    EXPECT_EQ(dialogA->getParentComponent(), &overlay);
    EXPECT_TRUE(dialogA->isVisible());
    EXPECT_EQ(dialogA->getBounds(), juce::Rectangle<int>(250, 200, 301, 201));
    overlay.setSize(600, 400);
    EXPECT_EQ(dialogA->getPosition(), juce::Point<int>(150, 100));

    // The fade is ended and the alpha set to full before painting, because paint_component applies
    // the component's own alpha. A half-faded overlay would give a weaker dim colour than the
    // style's.
    animator().cancelAllAnimations(true);
    overlay.setAlpha(1.0f);
    const juce::Image shadowed = paint_component(overlay);
    const juce::Colour dim = shadowed.getPixelAt(5, 5);
    EXPECT_EQ(dim.getAlpha(), spec::global::modal_overlay_color.getAlpha());
    // ARGB images store premultiplied colour, so a half-transparent red can come back one step
    // off.
    EXPECT_NEAR(dim.getRed(), spec::global::modal_overlay_color.getRed(), 1);
    // Below and to the right of the dialog lies the shadow, darker than the dim colour.
    const juce::Colour shadow = shadowed.getPixelAt(dialogA->getRight() + 2, dialogA->getBottom() + 4);
    // Brightness times alpha is what a pixel really adds to the picture. Brightness alone would
    // ignore that the shadow also changes the alpha.
    EXPECT_LT(shadow.getBrightness() * shadow.getFloatAlpha(), dim.getBrightness() * dim.getFloatAlpha());
}

TEST_F(Overlay, AnotherDialogWhileShowingSwapsWithoutAFade)
{
    overlay.show(nullptr, dialogA, true, true);
    // Ends the first fade, so that an animation found after the second show could have been
    // started by that show alone.
    animator().cancelAllAnimations(true);
    overlay.setAlpha(1.0f);
    const juce::Colour dim = paint_component(overlay).getPixelAt(5, 5);

    overlay.show(nullptr, dialogB, true, false);
    EXPECT_FALSE(animator().isAnimating(&overlay));
    EXPECT_EQ(dialogA->getParentComponent(), nullptr);
    EXPECT_EQ(dialogB->getParentComponent(), &overlay);
    // Centred in the fixture's 800 by 600: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    EXPECT_EQ(dialogB->getBounds(), juce::Rectangle<int>(300, 250, 200, 100));
    // No shadow any more: the dim colour right beside the dialog.
    EXPECT_EQ(paint_component(overlay).getPixelAt(dialogB->getRight() + 2, dialogB->getBottom() + 4), dim);

    overlay.show(nullptr, dialogB, true, true);
    EXPECT_EQ(overlay.getNumChildComponents(), 1) << "the same dialog again changes nothing";
}

TEST_F(Overlay, HidingAHiddenOverlayDoesNothing)
{
    // Made visible by hand first, so the last check can tell a hide that did nothing from one that
    // ran and switched the visibility off. It also shows that isShowing and isVisible are separate
    // answers.
    overlay.setVisible(true);
    overlay.show(nullptr, nullptr, false, false);
    EXPECT_FALSE(overlay.isShowing());
    EXPECT_FALSE(animator().isAnimating(&overlay));
    EXPECT_TRUE(overlay.isVisible());
}

TEST_F(Overlay, AHiddenDialogLeavesAtTheNextShowing)
{
    overlay.show(nullptr, dialogA, true, true);
    overlay.show(nullptr, nullptr, false, false);
    EXPECT_FALSE(overlay.isShowing());
    EXPECT_EQ(dialogA->getParentComponent(), &overlay) << "stays while the overlay fades";
    // Shown again before the fade-out has ended: the old dialog has to go at this call, not at the
    // end of a fade that is now replaced.
    overlay.show(nullptr, dialogB, true, true);
    EXPECT_EQ(dialogA->getParentComponent(), nullptr);
    EXPECT_EQ(dialogB->getParentComponent(), &overlay);
}

// Hiding with another dialog than the one held must not leave the held one inside for good.
TEST_F(Overlay, HidingWithAnotherDialogLetsTheHeldOneGo)
{
    overlay.show(nullptr, dialogA, true, true);
    overlay.show(nullptr, dialogB, false, false);
    EXPECT_EQ(dialogA->getParentComponent(), nullptr);
    // Showing without a dialog leaves the overlay empty, which proves that neither dialogA nor the
    // dialogB named in the hide was kept as a child.
    overlay.show(nullptr, nullptr, true, false);
    EXPECT_EQ(overlay.getNumChildComponents(), 0);
}

TEST_F(Overlay, LetsTheHeldDialogLeaveItsModalState)
{
    overlay.show(nullptr, dialogA, true, true);
    dialogA->enterModalState(false);
    // False asks whether the dialog is anywhere among the modal components, not just in front. The
    // assertion makes sure there is a modal state to leave.
    ASSERT_TRUE(dialogA->isCurrentlyModal(false));
    // Called directly on the overlay, which has to pass it on to the dialog it holds.
    overlay.modalComponentExitModalState();
    EXPECT_FALSE(dialogA->isCurrentlyModal(false));
}

TEST(DelayedExecute, ASecondRequestReplacesTheFirstAndRestartsTheDelay)
{
    DelayedExecute debounce;
    int first = 0;
    int second = 0;
    debounce.execute([&] { ++first; }, 200ms);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_until([&] { return std::chrono::steady_clock::now() - start >= 100ms; }));
    debounce.execute([&] { ++second; }, 200ms);
    const auto replaced = std::chrono::steady_clock::now();
    // The first request was due at 200 ms and the second at about 300 ms, so this wait runs past
    // the moment the first would have fired. That gives the zero count below its meaning.
    ASSERT_TRUE(run_until([&] { return second > 0; }));
    // The framework's timer alone may fire up to 100 ms early after a restart.
    EXPECT_GE(std::chrono::steady_clock::now() - replaced, 199ms);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(debounce.isTimerRunning()) << "one call per request";
}

TEST(DelayedExecute, CancelledAndEmptyRequestsRunNothing)
{
    DelayedExecute cancelled;
    DelayedExecute emptied;
    DelayedExecute marker;
    int calls = 0;
    bool markerFired = false;
    cancelled.execute([&] { ++calls; }, 20ms);
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isTimerRunning());
    emptied.execute([&] { ++calls; }, 20ms);
    // An empty function replaces the waiting call, so the request ends up like a cancelled one.
    emptied.execute({}, 20ms);
    // The marker's 100 ms outlast the 20 ms of the other two. Once it has fired, a call that was
    // wrongly kept would have had its time.
    marker.execute([&] { markerFired = true; }, 100ms);
    ASSERT_TRUE(run_until([&] { return markerFired; }));
    EXPECT_EQ(calls, 0);
}

// The call runs after the timer has stopped: it may arm the next call or end its owner.
TEST(DelayedExecute, TheCallMayReArmOrDestroyItsDebounce)
{
    DelayedExecute again;
    int runs = 0;
    // The function is named so that it can pass itself on. The first run arms the second, and the
    // second arms nothing, so the count stops at 2.
    std::function<void()> call = [&] {
        if (++runs < 2)
            again.execute(call, 10ms);
    };
    again.execute(call, 10ms);
    ASSERT_TRUE(run_until([&] { return runs == 2; }));

    auto owned = std::make_unique<DelayedExecute>();
    bool ended = false;
    owned->execute(
        [&] {
            // The debounce is destroyed from inside its own call. The next line still uses the
            // captures, so the running function must not be destroyed along with its owner.
            owned.reset();
            ended = true;
        },
        10ms);
    ASSERT_TRUE(run_until([&] { return ended; }));
    EXPECT_EQ(owned, nullptr);
}

TEST(EmptyStateComponent, ShowsOneCentredMessage)
{
    EmptyStateComponent empty;
    empty.setSize(300, 200);
    empty.setMessage("", juce::Font(16.0f), juce::Colours::grey);
    EXPECT_EQ(empty.label().getText(), "");
    EXPECT_EQ(empty.label().getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(empty.label().getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    empty.setMessage("No backups yet", juce::Font(16.0f), juce::Colours::grey);
    EXPECT_EQ(empty.label().getText(), "No backups yet");
    EXPECT_EQ(empty.label().findColour(juce::Label::textColourId), juce::Colours::grey);
    // A JUCE label has a border by default. Without one the message has the whole width and is
    // centred on the component itself.
    EXPECT_EQ(empty.label().getBorderSize(), juce::BorderSize<int>(0));
}

} // namespace
