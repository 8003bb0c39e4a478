// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the whole main window content on a simulated amplifier, in the overview, the
// effect detail view and the settings view, with the info view folded and open, painted into
// gallery/shell_root_*.png (and _2x) for people to look at.
#include "RootBench.h"

#include "views/bars/ViewSheet.h"

#include <gtest/gtest.h>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;
using testing::pump_until;
using View = Navigation::View;

using RootSheet = testing::RootBench;

TEST_F(RootSheet, PaintsTheThreeViewsOnASimulatedAmplifier)
{
    constexpr int width = 1280;
    constexpr int height = 768 + RootLevelComponent::menuBarHeight;
    layOut(1280, 768);
    auto shoot = [&](const juce::String& name, const juce::String& caption) {
        ASSERT_TRUE(pump_posted());
        testing::ViewSheet sheet(width + 32, height + 56);
        sheet.snapshot(*root, { 16, 12 }, caption);
        EXPECT_TRUE(sheet.write(name));
    };

    shoot("shell_root_no_amp", "1280 x 768, no amplifier: the no-amplifier screen, info view folded");

    const auto amp = connect();
    // What the wiring does on a connection: the overview takes the amplifier switch's place.
    root->amplifierSwitch().current.set(true);
    ASSERT_TRUE(pump_until([&] { return !app->signalChain().active.value().nodeTree.nodes.empty(); }));
    shoot("shell_root_overview", "view 0, Brantor VX25 connected, slot 1 shown");

    root->infoView().open.set(true);
    shoot("shell_root_overview_info", "view 0 with the info view open");
    root->infoView().open.set(false);

    app->signalChain().setFocusedNode("amp");
    root->selectEffectDetailFor(NodeState { "amp", "", false, true });
    ASSERT_EQ(app->nav().view.value(), View::effectDetail);
    shoot("shell_root_detail", "view 1, the amplifier's detail");

    app->nav().view.set(View::settings);
    shoot("shell_root_settings", "view 2: the bank column beside the settings panel");
}

} // namespace
} // namespace qoru::vael::ui
