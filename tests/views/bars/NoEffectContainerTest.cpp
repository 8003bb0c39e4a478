// SPDX-License-Identifier: GPL-3.0-or-later
// The empty effect slot screen on the real signal chain and a simulated amplifier: it follows the
// focused node, and Add Effect asks for a unit for the node it was last set up with.
#include "views/empty/NoEffectContainer.h"
#include "toolkit/style/NoEffect.h"

#include "ViewBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;
using ui::testing::pump_posted;
using ui::testing::pump_until;

// Drives the empty slot screen by moving the signal chain's focus and pressing its button, and
// collects the node ids that arrive with the chain's change-effect signal. The focus is followed
// at once, so labels are read without pumping, while a click is posted and needs the message loop.
// The ids pile up over a test, so comparing the whole list also shows that each click asked
// exactly once.
class NoEffectContainerTest : public ui::testing::ViewBench {
protected:
    void SetUp() override
    {
        ViewBench::SetUp();
        container = std::make_unique<NoEffectContainer>(*signalChain, resources);
        container->setBounds(0, 0, 852, 692);
        swaps = std::make_unique<ScopedConnection>(signalChain->changeEffectRequested.connect(
            [this](const NodeState& node) { swapped.push_back(node.nodeId); }));
    }
    void TearDown() override
    {
        // The connection is dropped first and then the screen, because both depend on the signal
        // chain that the base class destroys next.
        swaps.reset();
        container.reset();
        ViewBench::TearDown();
    }
    void click()
    {
        container->addEffectButton().triggerClick();
        // A failed assertion in a helper leaves only the helper: the test is marked as failed but
        // goes on after the call.
        ASSERT_TRUE(pump_posted());
    }

    std::unique_ptr<NoEffectContainer> container;
    std::vector<std::string> swapped;
    std::unique_ptr<ScopedConnection> swaps;
};

TEST_F(NoEffectContainerTest, ShowsTheFocusedSlotsCategoryAndAsksForAUnitForIt)
{
    const auto amp = connect();
    signalChain->setFocusedNode("mod");
    EXPECT_EQ(container->categoryLabel().getText(), "MODULATION");
    EXPECT_EQ(container->message().getText(), spec::no_effect::detail_text);
    EXPECT_EQ(container->addEffectButton().getButtonText(), spec::no_effect::add_button_text);
    click();
    EXPECT_EQ(swapped, std::vector<std::string> { "mod" });

    signalChain->setFocusedNode("delay");
    EXPECT_EQ(container->categoryLabel().getText(), "DELAY");
    click();
    EXPECT_EQ(swapped, (std::vector<std::string> { "mod", "delay" }));
}

TEST_F(NoEffectContainerTest, NoFocusOrAnUnknownNodeLeavesItAsItWas)
{
    const auto amp = connect();
    signalChain->setFocusedNode("stomp");
    ASSERT_EQ(container->categoryLabel().getText(), "STOMPBOX");

    // An id the chain does not know must neither clear the category nor replace the node that the
    // button will ask for.
    signalChain->setFocusedNode("chorus-that-is-not-there");
    EXPECT_EQ(container->categoryLabel().getText(), "STOMPBOX");
    signalChain->setFocusedNode("");
    EXPECT_EQ(container->categoryLabel().getText(), "STOMPBOX");
    click();
    EXPECT_EQ(swapped, std::vector<std::string> { "stomp" }) << "the last node it was set up with";
}

TEST_F(NoEffectContainerTest, TheBlockIsCentredAndTheHeaderSitsOnItsBaseline)
{
    const juce::Component* column = container->message().getParentComponent();
    ASSERT_NE(column, nullptr);
    // The block is centred in 852 by 692: (852 - 420) / 2 = 216, and (692 - 121) / 2 = 285.5,
    // which becomes 285.
    EXPECT_EQ(column->getBounds(), juce::Rectangle<int>(216, 285, 420, 121));
    EXPECT_EQ(container->message().getBounds(), juce::Rectangle<int>(0, 0, 420, 76));
    EXPECT_EQ(container->addEffectButton().getWidth(), 140);
    const juce::Font font = container->addEffectButton().getButtonFont();
    // The text starts 44 pixels in and keeps 8 free after it, so in a button 140 wide it may take
    // up to 88. A longer text or a wider font fails here.
    EXPECT_LE(44 + font.getStringWidthFloat(spec::no_effect::add_button_text) + 8, 140.0f)
        << "room after the text";
    EXPECT_EQ(container->categoryLabel().getX(), 36);
    // The label runs from its left margin of 36 to the container's right edge.
    EXPECT_EQ(container->categoryLabel().getWidth(), 852 - 36);
}

} // namespace
