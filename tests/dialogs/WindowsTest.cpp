// SPDX-License-Identifier: GPL-3.0-or-later
// The agreement and licensing windows and the about box: layouts, results and keys, the text
// view's height, and the five-click way to the credits.
#include "dialogs/about/AboutWindow.h"
#include "dialogs/about/ScrollingTextWindow.h"

#include "toolkit/style/Legal.h"

#include "CaseName.h"
#include "DialogTestSupport.h"
#include "JucePrinters.h"
#include "PaintedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::key;
using qoru::vael::ui::testing::ModalRun;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::PrintTo;

using Rect = juce::Rectangle<int>;

// The first two arguments are the centre of the window, not its corner. The last one asks for the
// two answer buttons, and with them the shorter text view and the Return key as agreement.
std::unique_ptr<ScrollingTextWindow> agreement()
{
    return std::make_unique<ScrollingTextWindow>(
        720, 450, spec::legal::eula_header, std::string(spec::legal::eula), 2735, true);
}

// The same window without answers: the buttons are not added at all, and the text view takes over
// their space.
std::unique_ptr<ScrollingTextWindow> licensing()
{
    return std::make_unique<ScrollingTextWindow>(
        720, 450, spec::legal::licensing_header, std::string(spec::legal::licensing), 13325, false);
}

TEST(ScrollingText, TheAgreementHasItsTwoButtonsUnderTheTextView)
{
    auto window = agreement();
    // Centred on (720, 450): 420 + 600 / 2 and 150 + 600 / 2.
    EXPECT_EQ(window->getBounds(), Rect(420, 150, 600, 600));
    EXPECT_EQ(window->getName(), "");
    EXPECT_EQ(window->titleLabel.getText(), "End User License Agreement");
    EXPECT_EQ(window->viewport.getBounds(), Rect(14, 60, 572, 464));
    EXPECT_FALSE(window->viewport.isHorizontalScrollBarShown());
    // The buttons sit at a third and two thirds of the 600 width, halfway down the strip under the
    // view: that ends at 60 + 464 = 524, and 524 + 76 / 2 = 562.
    EXPECT_EQ(window->disagreeButton.getBounds().getCentre(), juce::Point<int>(200, 562));
    EXPECT_EQ(window->agreeButton.getBounds().getCentre(), juce::Point<int>(400, 562));
    EXPECT_EQ(window->agreeButton.getWidth(), 135);
    EXPECT_EQ(window->agreeButton.getButtonText(), "I Agree");
    EXPECT_EQ(window->disagreeButton.getButtonText(), "I Disagree");
    EXPECT_TRUE(window->agreeButton.isVisible());
}

TEST(ScrollingText, TheLicensingTextHasNoButtonsAndATallerView)
{
    auto window = licensing();
    EXPECT_EQ(window->viewport.getBounds(), Rect(14, 60, 572, 524));
    // No parent means the button was never added, which is stronger than being hidden.
    EXPECT_EQ(window->agreeButton.getParentComponent(), nullptr);
    EXPECT_EQ(window->disagreeButton.getParentComponent(), nullptr);
    // With nothing to agree to, Return is left unhandled, and false tells the caller so.
    EXPECT_FALSE(window->keyPressed(key(juce::KeyPress::returnKey)));
}

// A way to answer the agreement and the modal result it must give: 1 for agreement, 0 for anything
// else.
struct AnswerCase {
    std::string name;
    std::function<void(ScrollingTextWindow&)> answer;
    int result;
};

class AgreementAnswer : public ::testing::TestWithParam<AnswerCase> { };

TEST_P(AgreementAnswer, EndsTheWindowWithTheAnswer)
{
    auto window = agreement();
    // The modal run has to begin before the answer, as the answer is delivered by ending it. That
    // it finished is asserted before the result is read, because a window still open has none.
    ModalRun run(*window);
    GetParam().answer(*window);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), GetParam().result);
}

// Closing and Escape count as refusal: both give the same 0 as I Disagree, so a caller can't
// mistake a dismissed window for consent.
INSTANTIATE_TEST_SUITE_P(ScrollingText, AgreementAnswer,
    ::testing::Values(
        AnswerCase { "IAgree", [](ScrollingTextWindow& w) { w.agreeButton.triggerClick(); }, 1 },
        AnswerCase { "IDisagree", [](ScrollingTextWindow& w) { w.disagreeButton.triggerClick(); }, 0 },
        AnswerCase {
            "Return", [](ScrollingTextWindow& w) { w.keyPressed(key(juce::KeyPress::returnKey)); }, 1 },
        AnswerCase {
            "Escape", [](ScrollingTextWindow& w) { w.keyPressed(key(juce::KeyPress::escapeKey)); }, 0 },
        AnswerCase { "CloseButton", [](ScrollingTextWindow& w) { w.closeButtonPressed(); }, 0 }),
    CaseName {});

// The licensing and about windows have no buttons: Escape ends each as its close button does.
struct CloseCase {
    std::string name;
    // Both kinds of window open through one signature; the signal is there for the about window,
    // and the licensing window ignores it.
    std::function<std::unique_ptr<juce::DocumentWindow>(Signal<void()>&)> open;
    std::function<void(juce::DocumentWindow&)> close;
};

class WindowWithoutButtons : public ::testing::TestWithParam<CloseCase> { };

TEST_P(WindowWithoutButtons, EndsWithNoResult)
{
    // The about window keeps using this signal, so it is declared first and destroyed last.
    Signal<void()> licensingRequested;
    auto window = GetParam().open(licensingRequested);
    ModalRun run(*window);
    GetParam().close(*window);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result(), 0);
}

const auto open_licensing
    = [](Signal<void()>&) -> std::unique_ptr<juce::DocumentWindow> { return licensing(); };
const auto open_about = [](Signal<void()>& licensingRequested) -> std::unique_ptr<juce::DocumentWindow> {
    return std::make_unique<AboutWindow>(720, 450, dialog_resources(), licensingRequested);
};
// The return value is checked too: Escape must be reported as handled, besides ending the window.
const auto escape
    = [](juce::DocumentWindow& w) { EXPECT_TRUE(w.keyPressed(key(juce::KeyPress::escapeKey))); };
const auto close_button = [](juce::DocumentWindow& w) { w.closeButtonPressed(); };

INSTANTIATE_TEST_SUITE_P(Windows, WindowWithoutButtons,
    ::testing::Values(CloseCase { "LicensingByEscape", open_licensing, escape },
        CloseCase { "LicensingByCloseButton", open_licensing, close_button },
        CloseCase { "AboutByEscape", open_about, escape },
        CloseCase { "AboutByCloseButton", open_about, close_button }),
    CaseName {});

// The heights the callers pass were made for other texts: bottom-justified in a taller label the
// text would begin far down the view, in a shorter one it would be cut.
TEST(ScrollingText, TheTextViewIsAsTallAsItsTextAndBeginsAtTheTop)
{
    std::vector<std::unique_ptr<ScrollingTextWindow>> windows;
    windows.push_back(agreement());
    windows.push_back(licensing());
    for (const auto& window : windows) {
        juce::Label& text = window->textLabel;
        // The height must match the text measured at the label's real width, since the width
        // decides where lines wrap. That width leaves out the scroll bar, so the bar does not
        // cover the ends of lines.
        EXPECT_EQ(text.getHeight(), ScrollingTextWindow::textHeightFor(text, text.getWidth()));
        EXPECT_EQ(text.getWidth(), window->viewport.getWidth() - window->viewport.getScrollBarThickness());
        EXPECT_GT(text.getHeight(), window->viewport.getHeight()) << "long enough to scroll";
        const juce::Image painted = paint_component(text);
        const juce::Colour background = text.findColour(juce::Label::backgroundColourId);
        // Finds the topmost row with a pixel that differs from the background. The break leaves
        // just the inner loop; the outer one stops by its own condition once a row is found.
        int firstInk = -1;
        for (int y = 0; y < painted.getHeight() && firstInk < 0; ++y)
            for (int x = 0; x < painted.getWidth(); ++x)
                if (painted.getPixelAt(x, y) != background) {
                    firstInk = y;
                    break;
                }
        // Needed beside the next check: a blank label would leave -1, which is also below 30.
        EXPECT_GE(firstInk, 0);
        EXPECT_LT(firstInk, 30) << "the first line right under the top padding";
    }
}

TEST(About, PlacesThePictureAndTheFooter)
{
    Signal<void()> licensingRequested;
    AboutWindow window(720, 450, dialog_resources(), licensingRequested);
    // Centred on the given point again: 400 + 640 / 2 = 720 and 180 + 540 / 2 = 450.
    EXPECT_EQ(window.getBounds(), Rect(400, 180, 640, 540));
    // The picture is larger than the window and hangs over by 160 on the left and the right (-160
    // + 960 = 800) and by 80 at the top. It ends at 480, so the footer, which begins at 460,
    // overlaps its last 20.
    EXPECT_EQ(window.splash.getBounds(), Rect(-160, -80, 960, 560));
    // Both start as true, so a false below can have come from the picture alone.
    bool clicksOnSplash = true;
    bool clicksOnChildren = true;
    window.splash.getInterceptsMouseClicks(clicksOnSplash, clicksOnChildren);
    EXPECT_FALSE(clicksOnSplash) << "clicks reach the window";
    EXPECT_TRUE(window.splash.getImage().isValid());
    EXPECT_EQ(window.footer.getBounds(), Rect(24, 460, 592, 80));
    EXPECT_EQ(window.clickProgress, 0);
    EXPECT_FALSE(window.isResizable());

    int requests = 0;
    const auto connection = licensingRequested.connect([&] { ++requests; });
    // The link's click is posted, so the loop is drained before the request is counted. It must
    // reach the signal the window was given, and once.
    window.footer.licensingLink.triggerClick();
    qoru::vael::ui::testing::drain_posted();
    EXPECT_EQ(requests, 1);
}

// A left press made by hand, so the test can call mouseDown without a real mouse. The point is
// relative to the window, which is both the receiver and the original target; it is a single click
// that has not been dragged.
juce::MouseEvent press_at(juce::Component& window, juce::Point<int> at)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
        juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &window,
        &window, juce::Time::getCurrentTime(), at.toFloat(), juce::Time::getCurrentTime(), 1, false);
}

// A press in the middle of target i.
juce::Point<int> target(std::size_t i)
{
    // Takes the targets from the window itself, so the cases follow if they move. The index is not
    // checked and must be below five.
    return AboutWindow::clickTargets()[i].getCentre();
}

// Inside the window but in none of the targets.
const juce::Point<int> elsewhere { 320, 120 };

// The presses are made in order on a fresh window. progress is the count left after the last one,
// and credits says whether the names have been put into the window by then.
struct ClickCase {
    std::string name;
    std::vector<juce::Point<int>> presses;
    int progress;
    bool credits;
};

class AboutClicks : public ::testing::TestWithParam<ClickCase> { };

TEST_P(AboutClicks, CountTheTargetsClickedInOrder)
{
    const ClickCase& c = GetParam();
    Signal<void()> licensingRequested;
    AboutWindow window(720, 450, dialog_resources(), licensingRequested);
    for (const juce::Point<int>& p : c.presses)
        window.mouseDown(press_at(window, p));
    EXPECT_EQ(window.clickProgress, c.progress);
    EXPECT_EQ(window.creditsLabel.getParentComponent() != nullptr, c.credits);
    // Five hits leave animations running; they are stopped where they are before the window goes.
    window.animator.cancelAllAnimations(false);
}

// A hit on the expected target adds one, and the fifth sets the count back to 0 as it starts the
// credits, which stay when a sixth press counts as 1. A wrong press resets to 0, except on the
// first target, which already begins a new round: targets 0, 1, 0 end at 1. The edge cases fix the
// borders: x = 640 is just past the 640 wide window and misses, while (59, 59) and (580, 59) still
// hit the first and second targets.
INSTANTIATE_TEST_SUITE_P(About, AboutClicks,
    ::testing::Values(ClickCase { "FirstTarget", { target(0) }, 1, false },
        ClickCase { "ThreeInOrder", { target(0), target(1), target(2) }, 3, false },
        ClickCase {
            "AllFiveStartTheCredits", { target(0), target(1), target(2), target(3), target(4) }, 0, true },
        ClickCase { "ASixthInTheFirstBeginsAgain",
            { target(0), target(1), target(2), target(3), target(4), target(0) }, 1, true },
        ClickCase { "AMissResets", { target(0), target(1), elsewhere }, 0, false },
        ClickCase { "TheFirstAgainRestartsAtOne", { target(0), target(1), target(0) }, 1, false },
        ClickCase { "OutOfOrder", { target(1), target(2) }, 0, false },
        ClickCase { "LeftEdgeInsideRightEdgeOutside", { { 0, 0 }, { 640, 30 } }, 0, false },
        ClickCase { "TheTargetsInnerCorners", { { 59, 59 }, { 580, 59 } }, 2, false }),
    CaseName {});

TEST(About, TheCreditsNameEveryoneOnceFromSomeoneAndScrollInALoop)
{
    Signal<void()> licensingRequested;
    AboutWindow window(720, 450, dialog_resources(), licensingRequested);
    const juce::StringArray names = AboutWindow::creditNames();
    ASSERT_GE(names.size(), 8);
    // Each entry must look like a full name, with a space in it, so a blank or cut entry shows up
    // here with its text.
    for (const juce::String& name : names)
        EXPECT_TRUE(name.containsChar(' ') && name.length() > 5) << name;

    window.easterEgg();
    EXPECT_EQ(window.teamLabel.getText(), "Team");
    EXPECT_EQ(window.teamLabel.getBounds(), Rect(24, 535, 592, 14));
    // The names begin where the heading ends, 535 + 14 = 549, and reach 749. That is below the 540
    // high window, which is why it has to grow.
    EXPECT_EQ(window.creditsViewport.getBounds(), Rect(24, 549, 592, 200));
    EXPECT_EQ(window.creditsLabel.getParentComponent(), &window.creditsViewport);
    EXPECT_TRUE(window.animator.isAnimating(&window)) << "the window grows";
    EXPECT_TRUE(window.animator.isAnimating(&window.creditsLabel)) << "the names scroll";

    juce::StringArray lines;
    lines.addLines(window.creditsLabel.getText());
    // Blank lines in the label are spacing and would upset the count against the names.
    lines.removeEmptyStrings();
    ASSERT_EQ(lines.size(), names.size());
    const int start = names.indexOf(lines[0]);
    ASSERT_GE(start, 0);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(lines[i], names[(start + i) % names.size()]) << "in order from the start, wrapping";

    // A second start rebuilds the credits and keeps one loop going.
    window.easterEgg();
    EXPECT_TRUE(window.animator.isAnimating(&window.creditsLabel));
    int stops = 0;
    const auto counter = window.animationListener.animationStopped.connect([&] { ++stops; });
    // True jumps every component to its final place, as if the scroll had run out. The animator
    // reports the end through a posted message, so the restart happens in the drain below.
    window.animator.cancelAllAnimations(true);
    qoru::vael::ui::testing::drain_posted();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(window.animator.isAnimating(&window.creditsLabel)) << "the names start over";
    // The new round starts from the top, not from where the last one ended.
    EXPECT_EQ(window.creditsLabel.getPosition(), juce::Point<int>(0, 0));
    // Without this the loop would still be running when the window is destroyed.
    window.animator.cancelAllAnimations(false);
}

} // namespace
