// SPDX-License-Identifier: GPL-3.0-or-later
// Where the root component puts its views in each main view, with the info view open and folded,
// at the smallest, the usual and a large window; and which view a chosen node leads to.
#include "RootBench.h"

#include <gtest/gtest.h>

namespace qoru::vael::ui {
namespace {

using testing::pump_posted;
using View = Navigation::View;
using Root = RootLevelComponent;

class RootLayout : public testing::RootBench, public ::testing::WithParamInterface<View> { };

TEST_P(RootLayout, PlacesEveryContainerAtItsSizeInEachWindow)
{
    const View view = GetParam();
    app->nav().view.set(view);
    for (const auto& [width, height] : { std::pair { 1280, 768 }, { 1440, 856 }, { 2560, 1440 } }) {
        for (const bool open : { false, true }) {
            SCOPED_TRACE(juce::String(width) + " x " + juce::String(height)
                + (open ? ", info open" : ", info folded"));
            root->infoView().open.set(open);
            layOut(width, height);
            ASSERT_TRUE(pump_posted());
            const int top = Root::menuBarHeight;
            const int bottom = top + height;

            if (auto* bar = root->menuBarComponent()) {
                EXPECT_EQ(placeOf(*bar), juce::Rectangle<int>(0, 0, width, Root::menuBarHeight));
            }

            // The info view: open it covers the column's bottom 160 points, folded only its header.
            EXPECT_EQ(placeOf(root->infoView()),
                juce::Rectangle<int>(0, bottom - 160 + (open ? 0 : 116), 428, 160));
            EXPECT_TRUE(shownInRoot(root->infoView()));

            if (view == View::effectDetail) {
                EXPECT_FALSE(shownInRoot(root->mainRow()));
                EXPECT_TRUE(shownInRoot(root->detailColumn()));
                EXPECT_EQ(placeOf(root->detailHeader()), juce::Rectangle<int>(0, top, width, 76));
                EXPECT_EQ(placeOf(root->sidebar()), juce::Rectangle<int>(0, top + 76, 428, height - 76));
                EXPECT_EQ(placeOf(root->detailSwitch()),
                    juce::Rectangle<int>(428, top + 76, width - 428, height - 76));
            } else {
                EXPECT_TRUE(shownInRoot(root->mainRow()));
                EXPECT_FALSE(shownInRoot(root->detailColumn()));
                // The navigation columns give up the info view's 116 points while it is open, and
                // always leave the 44 of its header.
                const int columns = height - 44 - (open ? 116 : 0);
                EXPECT_EQ(placeOf(root->mainNavBar()), juce::Rectangle<int>(0, top, 172, columns));
                EXPECT_TRUE(shownInRoot(root->mainNavBar()));
                // The preset column keeps its place in the settings view, hidden.
                EXPECT_EQ(placeOf(root->presetNavBar()), juce::Rectangle<int>(172, top, 256, columns));
                EXPECT_EQ(shownInRoot(root->presetNavBar()), view == View::overview);
                const juce::Rectangle<int> main(428, top, width - 428, height);
                if (view == View::overview) {
                    EXPECT_TRUE(shownInRoot(root->overviewHeader()));
                    EXPECT_FALSE(shownInRoot(root->settingsView()));
                    EXPECT_EQ(placeOf(root->overviewHeader()), main.withHeight(76));
                    EXPECT_EQ(placeOf(root->amplifierSwitch()), main.withTrimmedTop(76));
                } else {
                    EXPECT_FALSE(shownInRoot(root->overviewHeader()));
                    EXPECT_TRUE(shownInRoot(root->settingsView()));
                    EXPECT_EQ(placeOf(root->settingsView()), main);
                }
            }

            // The dialog overlay covers everything, in front of every view.
            auto* overlay = root->dialogs().modalComponent();
            EXPECT_EQ(placeOf(*overlay), root->getLocalBounds());
            EXPECT_EQ(root->getIndexOfChildComponent(overlay), root->getNumChildComponents() - 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, RootLayout,
    ::testing::Values(View::overview, View::effectDetail, View::settings),
    [](const ::testing::TestParamInfo<View>& param) {
        switch (param.param) {
        case View::overview:
            return "Overview";
        case View::effectDetail:
            return "EffectDetail";
        default:
            return "Settings";
        }
    });

using RootViews = testing::RootBench;

TEST_F(RootViews, TheOverlayStaysInFrontWhenAnotherChildComesForward)
{
    layOut(1280, 768);
    root->mainRow().toFront(false);
    layOut(1300, 800);
    auto* overlay = root->dialogs().modalComponent();
    EXPECT_EQ(root->getIndexOfChildComponent(overlay), root->getNumChildComponents() - 1);
}

TEST_F(RootViews, AFilledSlotOpensTheDetailViewAndAnEmptyOneStaysInTheOverview)
{
    layOut(1280, 768);
    const auto amp = connect();

    // An empty slot shows the empty-slot screen behind the overview and does not change the view,
    // also while a staged factory preset asks for an audition first.
    root->selectEffectDetailFor(NodeState { "pre0", "ZELT_Passthru", true, false });
    EXPECT_EQ(app->nav().view.value(), View::overview);
    EXPECT_FALSE(root->detailSwitch().current.value());
    app->signalChain().autoAudition.set(false);
    app->signalChain().stageFactoryPreset(0);
    ASSERT_TRUE(pump_posted());
    ASSERT_TRUE(app->signalChain().auditionRequired.value());
    root->selectEffectDetailFor(NodeState { "pre0", "ZELT_Passthru", true, false });
    EXPECT_EQ(app->nav().view.value(), View::overview);

    root->selectEffectDetailFor(NodeState { "amp", "", false, true });
    EXPECT_EQ(app->nav().view.value(), View::effectDetail);
    EXPECT_TRUE(root->detailSwitch().current.value());
    EXPECT_TRUE(shownInRoot(root->effectComponent()));
    EXPECT_FALSE(shownInRoot(root->emptySlotScreen()));
}

TEST_F(RootViews, OpeningTheInfoViewMovesItUpAndShrinksTheColumnsThenBack)
{
    layOut(1440, 856);
    const auto folded = placeOf(root->infoView());
    const auto columns = placeOf(root->mainNavBar());
    root->infoView().open.set(true);
    EXPECT_EQ(placeOf(root->infoView()), folded.translated(0, -116));
    EXPECT_EQ(placeOf(root->mainNavBar()), columns.withTrimmedBottom(116));
    root->infoView().open.set(false);
    EXPECT_EQ(placeOf(root->infoView()), folded);
    EXPECT_EQ(placeOf(root->mainNavBar()), columns);
}

} // namespace
} // namespace qoru::vael::ui
