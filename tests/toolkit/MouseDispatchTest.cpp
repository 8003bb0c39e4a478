// SPDX-License-Identifier: GPL-3.0-or-later
// The gestures as the framework delivers real mouse input to a window: a base component hears its
// nested children, its hover state follows the pointer, and the interceptor keeps the gestures.
// Needs a display: run by tests/support/run-with-display.sh.
#include "toolkit/components/InterceptorComponent.h"
#include "toolkit/components/TalsenComponent.h"
#include "toolkit/mouse/ContextMenuGesture.h"

#include "JucePrinters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;

const juce::ModifierKeys none {};
const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };

// A window holding `content` at (0, 0), fed mouse input through its peer as the windowing system
// would feed it.
class Window {
public:
    explicit Window(juce::Component& content)
        : content_(content)
    {
        content_.setTopLeftPosition(60, 40);
        content_.addToDesktop(0);
        content_.setVisible(true);
    }
    ~Window() { content_.removeFromDesktop(); }

    juce::ComponentPeer& peer() const { return *content_.getPeer(); }

    // Moves the pointer to `at` (window coordinates) with `mods` held: a change of the buttons is
    // a press or a release.
    void mouse(juce::Point<int> at, juce::ModifierKeys mods)
    {
        time_ += 20;
        peer().handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time_);
    }
    void click(juce::Point<int> at, juce::Point<int> releaseAt, juce::ModifierKeys mods)
    {
        mouse(at, none);
        mouse(at, mods);
        mouse(releaseAt, mods);
        mouse(releaseAt, none);
    }

private:
    juce::Component& content_;
    juce::int64 time_ = juce::Time::currentTimeMillis();
};

bool displayPresent()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

class MouseDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!displayPresent())
            GTEST_SKIP() << "no display: run through tests/support/run-with-display.sh";
        panel.setSize(200, 120);
        panel.addAndMakeVisible(child);
        child.setBounds(20, 20, 60, 40);
        panel.clicked().onClick.connect([this] { ++clicks; });
        panel.hovered.connect([this](const bool& over) { hoverTrace += over ? "in " : "out "; });
    }

    TalsenComponent panel;
    juce::Component child;
    int clicks = 0;
    std::string hoverTrace;
};

TEST_F(MouseDispatch, ClicksOnTheComponentAndItsChildrenReachTheClickGesture)
{
    Window window(panel);
    window.click({ 150, 100 }, { 150, 100 }, left); // on the panel itself
    window.click({ 30, 30 }, { 40, 35 }, left); // on the child
    EXPECT_EQ(clicks, 2);
    window.click({ 30, 30 }, { 150, 100 }, left); // pressed on the child, released on the panel
    window.click({ 150, 100 }, { 150, 100 }, right);
    child.setEnabled(false);
    window.click({ 30, 30 }, { 30, 30 }, left);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MouseDispatch, HoverFollowsThePointerOverTheComponentAndItsChildren)
{
    Window window(panel);
    window.mouse({ 150, 100 }, none);
    window.mouse({ 30, 30 }, none); // onto the child: an exit, then an enter
    EXPECT_TRUE(panel.hovered.value());
    window.mouse({ 300, 300 }, none);
    EXPECT_FALSE(panel.hovered.value());
    EXPECT_EQ(hoverTrace, "in out in out ");

    panel.hovered.set(true); // from code: the gesture follows, so the next exit clears both
    window.mouse({ 150, 100 }, none);
    window.mouse({ 300, 300 }, none);
    EXPECT_FALSE(panel.hovered.value());
}

TEST_F(MouseDispatch, InterceptorSeesItsOwnPressesAndKeepsItsGestures)
{
    InterceptorComponent interceptor;
    interceptor.setSize(100, 100);
    std::string trace;
    interceptor.onMouseDown = [&](const juce::MouseEvent& e) { trace += "down" + std::to_string(e.x) + " "; };
    interceptor.onMouseUp = [&](const juce::MouseEvent&) { trace += "up "; };
    interceptor.clicked().onClick.connect([&] { trace += "click"; });
    ContextMenuGesture menu;
    interceptor.addMouseListener(&menu, true);
    std::vector<juce::Point<int>> menus;
    menu.onContextMenu.connect([&](juce::Point<int> at) { menus.push_back(at); });

    Window window(interceptor);
    window.click({ 10, 20 }, { 10, 20 }, left);
    EXPECT_EQ(trace, "down10 up click");
    window.click({ 5, 6 }, { 5, 6 }, right);
    interceptor.removeMouseListener(&menu);
    ASSERT_EQ(menus.size(), 1U);
    EXPECT_EQ(menus[0], interceptor.localPointToGlobal(juce::Point<int>(5, 6)));
}

} // namespace
