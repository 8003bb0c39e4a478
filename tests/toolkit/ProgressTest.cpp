// SPDX-License-Identifier: GPL-3.0-or-later
// The spinner and the circular progress: what they draw, their animation's life, clicks passing
// through, and a progress set from another thread while the ring is painted.
#include "toolkit/controls/CircularProgress.h"
#include "toolkit/controls/Spinner.h"
#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"

#include "CaseName.h"
#include "JucePrinters.h"
#include "MessageLoop.h"
#include "PaintedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <optional>
#include <thread>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::paint_component;
using qoru::vael::ui::testing::pixels_where;
using qoru::vael::ui::testing::PrintTo;
using qoru::vael::ui::testing::run_until;
using qoru::vael::ui::testing::same_pixels;

// Allows a little rounding in red and green, and asks for a high alpha so that the ring's soft
// edges don't count.
bool green(juce::Colour c)
{
    const juce::Colour ring = spec::global::green_button_color;
    return c.getAlpha() > 200 && std::abs(c.getGreen() - ring.getGreen()) < 8
        && std::abs(c.getRed() - ring.getRed()) < 8;
}

// Equal red, green and blue keep the ring's green out. The alpha limit is lower than for the ring,
// so partly transparent parts of the spinner count too.
bool spinner_grey(juce::Colour c)
{
    const juce::Colour grey = spec::global::spinner_color;
    return c.getAlpha() > 100 && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue()
        && std::abs(c.getRed() - grey.getRed()) < 8;
}

// A clipped image shares its pixels with the whole one; the copy gives the result pixels of its
// own.
juce::Image text_area(const juce::Image& image, juce::Rectangle<int> area)
{
    return image.getClippedImage(area).createCopy();
}

struct Shown {
    const char* name;
    // From 0 to 1, both included, it is a fraction shown as a ring. Anything else means the
    // progress is unknown.
    double progress;
    bool ring; // false: the wait animation
};

class ProgressShows : public ::testing::TestWithParam<Shown> { };

TEST_P(ProgressShows, ARingForAFractionTheAnimationOtherwise)
{
    CircularProgress progress;
    progress.setSize(100, 100);
    progress.progress(GetParam().progress);
    const juce::Image image = paint_component(progress);
    // At 0.0 the ring has no length yet, so no green is expected, but the wait animation must not
    // appear either.
    EXPECT_EQ(pixels_where(image, green).has_value(), GetParam().ring && GetParam().progress > 0.0);
    EXPECT_EQ(pixels_where(image, spinner_grey).has_value(), !GetParam().ring);
}

// Not-a-number fails every ordered comparison. It gets the animation when the code asks whether
// the value lies within 0 and 1, but would slip through a test for being below 0 or above 1.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressShows,
    ::testing::Values(Shown { "New", -1.0, false }, Shown { "Half", 0.5, true }, Shown { "Done", 1.0, true },
        Shown { "Start", 0.0, true }, Shown { "BeyondDone", 1.5, false }, Shown { "Negative", -0.5, false },
        Shown { "NotANumber", std::numeric_limits<double>::quiet_NaN(), false }),
    qoru::vael::ui::testing::CaseName {});

TEST(CircularProgress, FillsClockwiseFromTheTopAroundItsCentre)
{
    CircularProgress progress;
    progress.setSize(60, 40);
    progress.progress(0.5);
    const auto half = pixels_where(paint_component(progress), green);
    ASSERT_TRUE(half.has_value());
    // The centre is at x = 30; two pixels to its left are allowed for the stroke's start and end.
    EXPECT_GE(half->getX(), 28) << "the right half only";
    progress.progress(1.0);
    const auto full = pixels_where(paint_component(progress), green);
    ASSERT_TRUE(full.has_value());
    // Radius 17 around (30, 20), stroked 3 wide.
    EXPECT_NEAR(full->getX(), 30 - 17 - 2, 1);
    // Half of the stroke, 1.5, lies outside the radius, so the ring ends at 30 + 18.5 = 48.5,
    // within the pixel that ends at 49. That pixel is half covered and may not count as green,
    // hence the tolerance of 1.
    EXPECT_NEAR(full->getRight(), 30 + 17 + 2, 1);
    EXPECT_NEAR(full->getY(), 20 - 17 - 2, 1);
    EXPECT_NEAR(full->getBottom(), 20 + 17 + 2, 1);
}

// The percentage is truncated: 0.999 reads like 0.99, 1.0 differently.
TEST(CircularProgress, ShowsTheTruncatedPercentage)
{
    CircularProgress progress;
    progress.setSize(100, 100);
    // An area inside the ring that holds the number. The ring itself differs between 0.99 and
    // 0.999 and must stay out of the comparison.
    const juce::Rectangle<int> text(32, 40, 40, 20);
    auto percentage = [&](double p) {
        progress.progress(p);
        return text_area(paint_component(progress), text);
    };
    const juce::Image ninetyNine = percentage(0.99);
    EXPECT_TRUE(same_pixels(percentage(0.999), ninetyNine));
    EXPECT_FALSE(same_pixels(percentage(1.0), ninetyNine));
    // Makes sure the area really contains text; two blank areas would also have been the same.
    EXPECT_TRUE(
        pixels_where(ninetyNine, [](juce::Colour c) { return c == juce::Colours::white; }).has_value());
}

TEST(Progress, AnimatesAfterItsFirstPaintUntilHiddenAndLetsClicksThrough)
{
    juce::Component parent;
    parent.setSize(200, 100);
    // A component that isn't visible is not found by getComponentAt, so the click checks below
    // need a visible parent.
    parent.setVisible(true);
    Spinner spinner;
    CircularProgress progress;
    parent.addAndMakeVisible(spinner);
    parent.addAndMakeVisible(progress);
    spinner.setBounds(0, 0, 100, 100);
    progress.setBounds(100, 0, 100, 100);
    EXPECT_FALSE(spinner.isTimerRunning());
    // This paint is what starts the timer; being added and made visible did not.
    EXPECT_TRUE(pixels_where(paint_component(spinner), spinner_grey).has_value());
    paint_component(progress);
    EXPECT_TRUE(spinner.isTimerRunning());
    EXPECT_TRUE(progress.isTimerRunning());
    // The parent itself is the answer although the indicator covers this point, because the
    // indicator refuses the hit.
    EXPECT_EQ(parent.getComponentAt(50, 50), &parent);
    EXPECT_EQ(parent.getComponentAt(150, 50), &parent);

    spinner.setVisible(false);
    progress.setVisible(false);
    // Waits instead of checking at once, so the timer may notice at a later tick that it is no
    // longer needed.
    ASSERT_TRUE(run_until([&] { return !spinner.isTimerRunning() && !progress.isTimerRunning(); }));
}

TEST(Progress, StopsAnimatingWhenItsPageIsHidden)
{
    juce::Component page;
    page.setBounds(0, 0, 200, 100);
    Spinner spinner;
    CircularProgress progress;
    // The cast gives both pointers the common base type the list needs, and so runs the same steps
    // for both.
    for (Spinner* indicator : { &spinner, static_cast<Spinner*>(&progress) }) {
        page.addAndMakeVisible(indicator);
        indicator->setBounds(0, 0, 100, 100);
        paint_component(*indicator);
        EXPECT_TRUE(indicator->isTimerRunning());
    }
    // The indicators themselves stay visible; their page is hidden (and on no window).
    page.setVisible(false);
    ASSERT_TRUE(run_until([&] { return !spinner.isTimerRunning() && !progress.isTimerRunning(); }));
    // Still visible itself, so it was the state of its page that stopped the timer.
    EXPECT_TRUE(spinner.isVisible());
}

// Under the thread sanitizer: a worker reports progress while the message thread paints.
TEST(CircularProgress, TakesItsProgressFromAnotherThread)
{
    CircularProgress progress;
    progress.setSize(60, 60);
    std::atomic<bool> done { false };
    std::thread worker([&] {
        for (int step = 0; step <= 1000; ++step)
            progress.progress(step / 1000.0);
        // Set after the last step, so the loop below goes on painting for as long as values are
        // still arriving.
        done = true;
    });
    while (!done)
        paint_component(progress);
    // Joined before the final reads, so these see the last value, 1000 / 1000.0 = 1.0. A thread
    // destroyed without a join would end the program.
    worker.join();
    EXPECT_DOUBLE_EQ(progress.progress(), 1.0);
    EXPECT_TRUE(pixels_where(paint_component(progress), green).has_value());
}

} // namespace
