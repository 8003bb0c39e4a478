// SPDX-License-Identifier: GPL-3.0-or-later
// The info view without a display: its defaults, the header that folds it, the analytics of
// every fold, the arrows and the layout.
#include "toolkit/components/InfoView.h"
#include "toolkit/analytics/TrackingHook.h"
#include "toolkit/style/Info.h"

#include "JucePrinters.h"
#include "MessageLoop.h"
#include "ShippedAssets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::run_until;

// The view is given a size but never put on the desktop, so clicks are triggered in code and the
// message loop is run until they arrive. Tracked events are collected in the order they come.
class InfoViewPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook is installed through a static call and captures this fixture, so it must not
        // outlive the test.
        TrackingHook::install([this](const std::string& event, const TrackingHook::Properties& properties) {
            events.push_back(event);
            EXPECT_TRUE(properties.empty());
        });
        view.setSize(428, 160);
    }
    // An empty hook replaces the one above before the event list it writes to is destroyed.
    void TearDown() override { TrackingHook::install({}); }

    // The children are found by their index in the view: 0 is the header, 1 and 2 the arrows, 3
    // the content. Adding or reordering children there breaks these lookups; the cast throws if
    // child 0 is not a button.
    juce::Button& header() { return dynamic_cast<juce::Button&>(*view.getChildComponent(0)); }
    juce::Component& arrowUp() { return *view.getChildComponent(1); }
    juce::Component& arrowDown() { return *view.getChildComponent(2); }

    std::vector<std::string> events;
    InfoView view { qoru::vael::ui::testing::shipped_resources() };
};

TEST_F(InfoViewPanel, StartsFoldedWithItsOwnTexts)
{
    EXPECT_FALSE(view.open.value());
    EXPECT_EQ(view.title(), spec::info::default_title);
    EXPECT_EQ(view.description(), spec::info::default_info);
    EXPECT_TRUE(arrowUp().isVisible());
    EXPECT_FALSE(arrowDown().isVisible());
    EXPECT_EQ(header().getBounds(), juce::Rectangle<int>(0, 0, 428, 44));
    // The arrow is centred in the header's height: (44 - 24) / 2 = 10.
    EXPECT_EQ(arrowUp().getBounds(), juce::Rectangle<int>(387, 10, 24, 24));
    // The content keeps 20 from each side, 428 - 2 * 20 = 388, and starts 20 below the header, 44
    // + 20 = 64.
    EXPECT_EQ(view.getChildComponent(3)->getBounds(), juce::Rectangle<int>(20, 64, 388, 100));
    EXPECT_EQ(view.border.value(), juce::BorderSize<int>(2, 0, 0, 2));
}

TEST_F(InfoViewPanel, EachHeaderClickFoldsSwapsTheArrowsAndIsTrackedOnce)
{
    header().triggerClick();
    // A triggered click is delivered as a posted message, so the state changes only once the loop
    // has run.
    ASSERT_TRUE(run_until([&] { return view.open.value(); }));
    EXPECT_FALSE(arrowUp().isVisible());
    EXPECT_TRUE(arrowDown().isVisible());
    // Comparing the whole list also fails on an event sent twice.
    EXPECT_EQ(events, (std::vector<std::string> { "InfoView Opened" }));

    header().triggerClick();
    ASSERT_TRUE(run_until([&] { return !view.open.value(); }));
    EXPECT_TRUE(arrowUp().isVisible());
    EXPECT_EQ(events, (std::vector<std::string> { "InfoView Opened", "InfoView Closed" }));
}

TEST_F(InfoViewPanel, FollowsThePointerOnlyOpenAndInAWindow)
{
    EXPECT_FALSE(view.isTimerRunning()) << "folded";
    header().triggerClick();
    ASSERT_TRUE(run_until([&] { return view.open.value(); }));
    EXPECT_FALSE(view.isTimerRunning()) << "in no window";
}

TEST_F(InfoViewPanel, AFoldedPanelKeepsItsDefaults)
{
    view.setText("something else");
    // The timer is not running while the panel is folded, so the tick is called by hand.
    view.timerCallback();
    EXPECT_EQ(view.description(), spec::info::default_info);
}

} // namespace
