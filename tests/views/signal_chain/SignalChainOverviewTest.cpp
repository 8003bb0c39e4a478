// SPDX-License-Identifier: GPL-3.0-or-later
// The overview and the sidebar: how the overview scales its strip, where badges and help zones go.
#include "ViewBench.h"

#include "../../toolkit/CaseName.h"

#include "toolkit/style/Info.h"
#include "views/signal_chain/SignalChainOverview.h"
#include "views/signal_chain/SignalChainSidebar.h"

#include <gtest/gtest.h>

#include <string>

namespace qoru::vael::ui {
namespace {

using testing::PrintTo;

using interface::Device;
using testing::chain_of;
using testing::factory_presets;
using testing::node_json;
using testing::view_resources;

// The tests below lean on the make-up of this preset: two effects ahead of the amplifier, starting
// with "stomp", and two behind it, starting with "delay". If another preset came first, the
// expected positions and node names would no longer hold.
const model::SignalChainModel& two_and_two()
{
    return factory_presets(Device::BrantorVX).front();
}

// Reuses the amplifier and post effects of the same preset, so a test that swaps one chain for the
// other changes nothing but the section ahead of the amplifier.
model::SignalChainModel without_pre_effects()
{
    const auto& preset = two_and_two();
    return chain_of(Device::BrantorVX,
        { node_json(preset, "amp"), node_json(preset, "delay"), node_json(preset, "reverb") });
}

struct ScaleCase {
    const char* name;
    int width, height;
    juce::Rectangle<int> strip;
};

class OverviewScale : public testing::ViewBench, public ::testing::WithParamInterface<ScaleCase> { };

// No preset is shown here, so the expected bounds follow from the size of the view alone.
TEST_P(OverviewScale, StripCentredAndScaledOnlyOnLargeViews)
{
    const auto& c = GetParam();
    SignalChainOverview overview(*chain, *zelt, view_resources());
    overview.setSize(c.width, c.height);
    EXPECT_EQ(overview.signalChain().getBounds(), c.strip);
}

// The strip is 810 x 266 unless the view is both wide and high enough. At 1024 x 800 it is centred
// at (1024 - 810) / 2 = 107 and (800 - 266) / 2 = 267. At 1600 x 900 it grows about 1.15 times to
// 937 x 307, and the halves 331.5 and 296.5 are expected as 332 and 297. At 2000 x 778 the width
// alone brings no growth.
INSTANTIATE_TEST_SUITE_P(Sizes, OverviewScale,
    ::testing::Values(ScaleCase { "NotWiderThan1024", 1024, 800, { 107, 267, 810, 266 } },
        ScaleCase { "Large", 1600, 900, { 332, 297, 937, 307 } },
        ScaleCase { "WideButLow", 2000, 778, { 595, 256, 810, 266 } }),
    testing::CaseName {});

class Overview : public testing::ViewBench { };

TEST_F(Overview, BadgesSit101AboveTheirSections)
{
    SignalChainOverview overview(*chain, *zelt, view_resources());
    overview.setSize(1024, 800);
    EXPECT_FALSE(overview.preBadgeComponent().isVisible());
    show(two_and_two());
    // The strip at (107, 267): centres 124, 403, 682.
    EXPECT_TRUE(overview.preBadgeComponent().isVisible());
    // Each x is the strip's left edge plus the section's centre less about half the badge's width:
    // 107 + 124 - 22 = 209 for the 44 wide PRE badge. The shared y is 267 - 101 = 166.
    EXPECT_EQ(overview.preBadgeComponent().getBounds(), juce::Rectangle<int>(107 + 124 - 22, 166, 44, 16));
    EXPECT_EQ(overview.ampBadgeComponent().getBounds(), juce::Rectangle<int>(107 + 403 - 16, 166, 33, 16));
    EXPECT_EQ(overview.postBadgeComponent().getBounds(), juce::Rectangle<int>(107 + 682 - 26, 166, 53, 16));
    // The zones run from the badge row to the strip's bottom, split at the amplifier's width.
    const int ampLeft = 107 + 403 - 159;
    // With ampLeft at 351 the zones meet without gap or overlap: 107 to 351, 351 to 669 and 669 to
    // 917, where 917 is the strip's right edge, 107 + 810. The height 367 reaches from 166 to 533,
    // which is 267 + 266.
    EXPECT_EQ(overview.preZoneComponent().getBounds(), juce::Rectangle<int>(107, 166, ampLeft - 107, 367));
    EXPECT_EQ(overview.ampZoneComponent().getBounds(), juce::Rectangle<int>(ampLeft, 166, 318, 367));
    EXPECT_EQ(overview.postZoneComponent().getBounds(),
        juce::Rectangle<int>(ampLeft + 318, 166, 917 - ampLeft - 318, 367));
    EXPECT_EQ(
        overview.ampZoneComponent().getProperties()[spec::info::title_property].toString(), "Amplifier");

    // The same overview gets a second chain, so this also checks that a badge already on screen
    // goes away again.
    show(without_pre_effects());
    EXPECT_FALSE(overview.preBadgeComponent().isVisible());
    EXPECT_TRUE(overview.ampBadgeComponent().isVisible());
}

// A badge's caption sits inside its frame with room on both sides, as a badge, and is whole.
TEST_F(Overview, BadgeCaptionsKeepRoomInsideTheirFrame)
{
    SignalChainOverview overview(*chain, *zelt, view_resources());
    overview.setSize(1024, 800);
    show(two_and_two());
    for (auto* badge :
        { &overview.preBadgeComponent(), &overview.ampBadgeComponent(), &overview.postBadgeComponent() }) {
        // The caption has to be the badge's first child; anything else there makes the cast null
        // and ends the test.
        const auto* label = dynamic_cast<const juce::Label*>(badge->getChildComponent(0));
        ASSERT_NE(label, nullptr);
        // The 44 wide badge, for example, leaves 44 - 2 - 6 = 36 for its text.
        const float room = static_cast<float>(badge->getWidth() - 2 - 6);
        EXPECT_LE(label->getFont().getStringWidthFloat(label->getText()), room) << label->getText();
        // A smaller scale would let the label squeeze its text, and the width measured above would
        // then say nothing about how it is drawn.
        EXPECT_EQ(label->getMinimumHorizontalScale(), 1.0f);
    }
}

TEST_F(Overview, BadgeClickFocusesItsSection)
{
    SignalChainOverview overview(*chain, *zelt, view_resources());
    overview.setSize(1024, 800);
    show(two_and_two());
    std::vector<std::string> chosen;
    overview.signalChain().nodeSelected.connect(
        [&](const NodeState& state) { chosen.push_back(state.nodeId); });
    // The click handlers are called directly, so no window or display is needed. Each badge picks
    // the first node of its section, and the last click decides the focus that remains.
    overview.postBadgeComponent().clicked().onClick();
    overview.preBadgeComponent().clicked().onClick();
    EXPECT_EQ(chosen, (std::vector<std::string> { "delay", "stomp" }));
    EXPECT_EQ(chain->active.value().focusedNodeId, "stomp");
}

TEST_F(Overview, SidebarBadgesBesideTheSectionsAndAlwaysShown)
{
    SignalChainSidebar sidebar(*chain, *zelt, view_resources());
    sidebar.setSize(428, 692);
    show(two_and_two());
    EXPECT_EQ(sidebar.signalChain().getBounds(), juce::Rectangle<int>(118, 191, 200, 362));
    EXPECT_EQ(sidebar.preBadgeComponent().getBounds(), juce::Rectangle<int>(28, 218, 44, 16));
    EXPECT_EQ(sidebar.ampBadgeComponent().getBounds(), juce::Rectangle<int>(28, 361, 33, 16));
    EXPECT_EQ(sidebar.postBadgeComponent().getBounds(), juce::Rectangle<int>(28, 509, 53, 16));
    // Zones from the portrait's top to its bottom, split at the amplifier's 134-point box.
    EXPECT_EQ(sidebar.preZoneComponent().getBounds(), juce::Rectangle<int>(28, 191, 428, 111));
    // The zones stack without gaps from 191 over 302 and 436 to 553, the strip's bottom at 191 +
    // 362.
    EXPECT_EQ(sidebar.ampZoneComponent().getBounds(), juce::Rectangle<int>(28, 302, 428, 134));
    EXPECT_EQ(sidebar.postZoneComponent().getBounds(), juce::Rectangle<int>(28, 436, 428, 117));

    show(without_pre_effects());
    // Unlike the overview, the sidebar keeps the PRE badge when its section is empty and only
    // moves it, here from y 218 up to 183.
    EXPECT_TRUE(sidebar.preBadgeComponent().isVisible());
    EXPECT_EQ(sidebar.preBadgeComponent().getY(), 183);
}

} // namespace
} // namespace qoru::vael::ui
