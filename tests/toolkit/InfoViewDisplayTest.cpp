// SPDX-License-Identifier: GPL-3.0-or-later
// The info view in a window on a display: the search for described components in a showing
// tree, and the open panel following the real pointer.
// Needs a display: run by tests/support/run-with-display.sh.
#include "toolkit/components/InfoView.h"
#include "toolkit/style/Info.h"

#include "MessageLoop.h"
#include "ShippedAssets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::run_until;

void describe(juce::Component& component, const juce::String& title, const juce::String& message)
{
    component.getProperties().set(spec::info::title_property, title);
    if (message.isNotEmpty())
        component.getProperties().set(spec::info::message_property, message);
}

// A window: a described container with a described button and a plain child, a component with
// a title only, a described component behind a plain one, a hidden described one; the panel at
// the bottom left.
class InfoViewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display: run through tests/support/run-with-display.sh";
        root.setBounds(100, 100, 640, 420);
        for (juce::Component* child : { &container, &titleOnly, &back, &front, &hidden })
            root.addAndMakeVisible(child);
        container.setBounds(0, 0, 200, 200);
        container.addAndMakeVisible(button);
        container.addAndMakeVisible(plain);
        button.setBounds(10, 10, 50, 30);
        plain.setBounds(100, 100, 50, 50);
        titleOnly.setBounds(250, 0, 100, 100);
        back.setBounds(400, 0, 100, 100);
        front.setBounds(400, 0, 100, 100);
        hidden.setBounds(250, 150, 50, 50);
        hidden.setVisible(false);
        describe(container, "Container", "Holds the rest.");
        describe(button, "Button", "Does the thing.");
        describe(titleOnly, "Title only", "");
        describe(back, "Back", "Lies behind.");
        describe(hidden, "Hidden", "Not showing.");
        root.addAndMakeVisible(view);
        view.setBounds(0, 260, 428, 160);
        root.addToDesktop(0);
        root.setVisible(true);
        ASSERT_TRUE(run_until([&] { return root.isShowing(); }));
    }
    void TearDown() override
    {
        if (root.isOnDesktop())
            root.removeFromDesktop();
    }

    void pointAt(juce::Component& target, juce::Point<int> local = { 5, 5 })
    {
        juce::Desktop::setMousePosition(target.localPointToGlobal(local));
    }

    juce::Component root;
    juce::Component container;
    juce::Component button;
    juce::Component plain;
    juce::Component titleOnly;
    juce::Component back;
    juce::Component front;
    juce::Component hidden;
    InfoView view { qoru::vael::ui::testing::shipped_resources() };
};

TEST_F(InfoViewWindow, FindsTheDeepestDescribedComponentFrontMostFirst)
{
    struct Case {
        juce::Point<int> at;
        juce::Component* expected;
    };
    const Case cases[] = {
        { { 20, 20 }, &button }, // described button in a described container
        { { 120, 120 }, &container }, // a plain child passes the search to its parent
        { { 150, 40 }, &container }, // the container itself
        { { 260, 10 }, nullptr }, // a title without a message is passed over
        { { 450, 50 }, &back }, // a plain component in front: the one behind is searched too
        { { 260, 160 }, nullptr }, // hidden
        { { 600, 50 }, nullptr }, // nothing there
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoView::findComponentWithInfoAt(&root, c.at), c.expected) << c.at.toString();
    EXPECT_EQ(InfoView::findComponentWithInfoAt(nullptr, {}), nullptr);
}

TEST_F(InfoViewWindow, TheOpenPanelFollowsThePointer)
{
    pointAt(button);
    view.timerCallback();
    EXPECT_EQ(view.title(), spec::info::default_title) << "folded";

    view.open.set(true);
    ASSERT_TRUE(run_until([&] { return view.title() == "Button"; }));
    EXPECT_EQ(view.description(), "Does the thing.");

    pointAt(plain);
    ASSERT_TRUE(run_until([&] { return view.title() == "Container"; }));
    pointAt(view, { 100, 100 });
    ASSERT_TRUE(run_until([&] { return view.title() == spec::info::default_title; }));
    EXPECT_EQ(view.description(), spec::info::default_info);
    pointAt(plain);
    ASSERT_TRUE(run_until([&] { return view.title() == "Container"; })) << "the same component again";
    pointAt(titleOnly);
    ASSERT_TRUE(run_until([&] { return view.title() == spec::info::default_title; }));

    view.open.set(false);
    pointAt(button);
    view.timerCallback();
    EXPECT_EQ(view.title(), spec::info::default_title);
}

TEST_F(InfoViewWindow, TicksOnlyWhileOpenWithThePointerOverAWindow)
{
    pointAt(button);
    EXPECT_FALSE(view.isTimerRunning()) << "folded";
    view.open.set(true);
    EXPECT_TRUE(view.isTimerRunning());

    // Off every window: the next tick stops it.
    juce::Desktop::setMousePosition(root.getScreenBounds().getBottomRight() + juce::Point<int>(40, 40));
    ASSERT_TRUE(run_until([&] { return !view.isTimerRunning(); }));
    EXPECT_EQ(view.title(), spec::info::default_title);

    // Back into the window, moved by another client as a user's pointer is (the framework's own warp
    // waits in its connection's buffer while nothing flushes it): it follows the pointer again.
    const auto at = button.localPointToGlobal(juce::Point<int> { 5, 5 });
    if (std::system(("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y)).c_str()) != 0)
        GTEST_SKIP() << "no xdotool to move the pointer";
    ASSERT_TRUE(run_until([&] { return view.title() == "Button"; }));
    EXPECT_TRUE(view.isTimerRunning());
    view.open.set(false);
    EXPECT_FALSE(view.isTimerRunning());
}

} // namespace
