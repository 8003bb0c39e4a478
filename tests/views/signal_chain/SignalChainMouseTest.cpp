// SPDX-License-Identifier: GPL-3.0-or-later
// The signal chain views under real mouse input in a window: a click that rebuilds the strip from
// inside the clicked pedal's own handler, the node menus, and the detail view's cover while it is
// not editable. Needs a display: run by tests/support/run-with-display.sh.
#include "ViewBench.h"

#include "../../app/AppTestEnvironment.h"
#include "../../app/MessageLoop.h"
#include "../../base/LogCapture.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "views/signal_chain/EffectDetailContainer.h"
#include "views/signal_chain/SignalChainLandscape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using interface::Device;
using testing::chain_of;
using testing::emptied;
using testing::factory_presets;
using testing::node_json;
using testing::pump_posted;
using testing::pump_until;
using testing::view_resources;

const juce::ModifierKeys none {};
const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };

// A window holding `content`, fed mouse input through its peer as the windowing system would.
class Window {
public:
    explicit Window(juce::Component& content)
        : content_(content)
    {
        content_.setTopLeftPosition(40, 40);
        content_.addToDesktop(0);
        content_.setVisible(true);
    }
    ~Window() { content_.removeFromDesktop(); }

    void mouse(juce::Point<int> at, juce::ModifierKeys mods)
    {
        time_ += 20;
        content_.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
            mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time_);
    }
    void click(juce::Point<int> at, juce::ModifierKeys button = left)
    {
        mouse(at, none);
        mouse(at, button);
        mouse(at, none);
    }
    // A key press as the window receives it: it goes to the focused component.
    void press(const juce::KeyPress& key) { content_.getPeer()->handleKeyPress(key); }
    void type(const std::string& text)
    {
        for (const char c : text)
            press(juce::KeyPress(c, juce::ModifierKeys(), c));
    }

private:
    juce::Component& content_;
    juce::int64 time_ = juce::Time::currentTimeMillis();
};

bool display_present()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

std::vector<std::string> item_texts(const juce::PopupMenu& menu)
{
    std::vector<std::string> texts;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        texts.push_back(it.getItem().text.toStdString());
    return texts;
}

class StripMouse : public testing::ViewBench {
protected:
    void SetUp() override
    {
        if (!display_present())
            GTEST_SKIP() << "no display: run through tests/support/run-with-display.sh";
        ViewBench::SetUp();
        strip = std::make_unique<SignalChainLandscape>(*chain, *zelt, view_resources());
        strip->setSize(810, 266);
        strip->nodeSelected.connect([this](const NodeState& state) { selected.push_back(state.nodeId); });
        const auto& preset = factory_presets(Device::BrantorVX).front();
        show(chain_of(Device::BrantorVX,
            { emptied(node_json(preset, "stomp")), node_json(preset, "mod"), node_json(preset, "amp"),
                node_json(preset, "delay"), node_json(preset, "reverb") }));
        window = std::make_unique<Window>(*strip);
    }
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pump_posted();
        window.reset();
        strip.reset();
        ViewBench::TearDown();
    }

    // The centre of a pedal now, in strip coordinates.
    juce::Point<int> centreOf(const std::string& nodeId) const
    {
        for (const auto& pedal : strip->pedals())
            if (pedal->getNodeID() == nodeId)
                return pedal->getBounds().getCentre();
        ADD_FAILURE() << "no pedal " << nodeId;
        return {};
    }

    // Opens the node menu of a pedal with a right-click and waits for it.
    std::vector<std::string> menuOf(const std::string& nodeId)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE(pump_posted());
        window->click(centreOf(nodeId), right);
        EXPECT_TRUE(pump_until(
            [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        return item_texts(strip->lastContextMenu());
    }

    std::unique_ptr<SignalChainLandscape> strip;
    std::unique_ptr<Window> window;
    std::vector<std::string> selected;
};

TEST_F(StripMouse, ClicksThatRebuildTheStripUnderThePointer)
{
    // Each click focuses another node: the strip replaces every pedal inside the clicked pedal's
    // own click handler, and the mouse dispatch then ends on a pedal that has left the strip.
    for (const char* node : { "mod", "delay", "stomp", "amp", "reverb" }) {
        window->click(centreOf(node));
        ASSERT_TRUE(pump_posted());
        EXPECT_EQ(chain->active.value().focusedNodeId, node);
    }
    EXPECT_EQ(selected, (std::vector<std::string> { "mod", "delay", "stomp", "amp", "reverb" }));
}

TEST_F(StripMouse, MenusOfTheAmplifierAnEmptySlotAndAnEffect)
{
    EXPECT_EQ(menuOf("amp"), std::vector<std::string> { "Swap" });
    EXPECT_EQ(menuOf("stomp"), std::vector<std::string> { "Add" });
    EXPECT_EQ(menuOf("delay"), (std::vector<std::string> { "Bypass", "Swap", "Remove" }));
    EXPECT_TRUE(selected.empty());
}

TEST_F(StripMouse, APressThatDismissesTheMenuSelectsNothing)
{
    menuOf("amp");
    const auto target = centreOf("delay");
    window->mouse(target, none);
    window->mouse(target, left);
    ASSERT_TRUE(
        pump_until([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    // The menu's end is reported after the press, before a hand can let go.
    ASSERT_TRUE(pump_posted());
    window->mouse(target, none);
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(chain->active.value().focusedNodeId, "amp");
}

class DetailMouse : public testing::ViewBench { };

TEST_F(DetailMouse, ACoveredViewTakesPressesAndTurnsNoKnob)
{
    if (!display_present())
        GTEST_SKIP() << "no display: run through tests/support/run-with-display.sh";
    EffectDetailContainer detail(*chain, *zelt, view_resources());
    detail.setSize(852, 692);
    show(factory_presets(Device::BrantorVX).front(), "delay");
    int attempts = 0;
    detail.editAttempted.connect([&] { ++attempts; });
    Window window(detail);

    Knob* knob = detail.skeuo().getAllKnobs().at("time");
    const double before = knob->getValue();
    const auto at = detail.getLocalPoint(knob, knob->getLocalBounds().getCentre());

    detail.editable.set(false);
    EXPECT_TRUE(detail.cover().isVisible());
    window.mouse(at, none);
    window.mouse(at, left);
    window.mouse(at - juce::Point<int>(0, 60), left);
    window.mouse(at - juce::Point<int>(0, 60), none);
    window.click(at);
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(attempts, 2);
    EXPECT_DOUBLE_EQ(knob->getValue(), before);

    // Editable again: the same drag turns the knob.
    detail.editable.set(true);
    EXPECT_FALSE(detail.cover().isVisible());
    window.mouse(at, none);
    window.mouse(at, left);
    window.mouse(at - juce::Point<int>(0, 60), left);
    window.mouse(at - juce::Point<int>(0, 60), none);
    ASSERT_TRUE(pump_posted());
    EXPECT_GT(knob->getValue(), before);
    EXPECT_EQ(attempts, 2);
}

// Escape in the value editor gives the entry up: the knob keeps its value, nothing goes to the
// amplifier, and it is no failure to report.
TEST_F(DetailMouse, EscapeInTheValueEditorLeavesTheKnobAndReportsNothing)
{
    if (!display_present())
        GTEST_SKIP() << "no display: run through tests/support/run-with-display.sh";
    const auto amp = plug(sim::AmpModel::BrantorVX25);
    ASSERT_TRUE(waitSynchronised(sim::AmpModel::BrantorVX25));
    EffectDetailContainer detail(*chain, *zelt, view_resources());
    detail.setSize(852, 692);
    show(factory_presets(Device::BrantorVX).front(), "delay");
    Window window(detail);
    ASSERT_TRUE(pump_until([&] {
        detail.grabKeyboardFocus();
        return detail.getPeer() != nullptr && detail.getPeer()->isFocused();
    }));

    Knob* knob = detail.skeuo().getAllKnobs().at("time");
    const double before = knob->getValue();
    auto& environment = testing::AppTestEnvironment::get();
    ASSERT_TRUE(environment.flushAnalytics());
    const auto failed = environment.tracked(analytics::error_parameter_entry).size();
    const auto entered = environment.tracked(analytics::event_parameter_entry).size();

    const auto at = detail.getLocalPoint(knob, knob->getLocalBounds().getCentre());
    window.click(at);
    window.click(at);
    ASSERT_TRUE(pump_until([&] {
        const auto* editor = detail.valueDisplay().getCurrentTextEditor();
        return editor != nullptr && editor->hasKeyboardFocus(false);
    }));
    qoru::testing::LogCapture log;
    window.type("1500");
    EXPECT_EQ(detail.valueDisplay().getCurrentTextEditor()->getText(), "1500");
    window.press(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pump_until([&] { return !detail.valueDisplay().isBeingEdited(); }));
    ASSERT_TRUE(pump_posted());

    EXPECT_FALSE(detail.valueDisplay().isVisible());
    EXPECT_DOUBLE_EQ(knob->getValue(), before);
    for (const auto& line : log.lines())
        EXPECT_NE(line.rfind("error", 0), 0U) << line;
    ASSERT_TRUE(environment.flushAnalytics());
    EXPECT_EQ(environment.tracked(analytics::error_parameter_entry).size(), failed);
    EXPECT_EQ(environment.tracked(analytics::event_parameter_entry).size(), entered);
}

} // namespace
} // namespace qoru::vael::ui
