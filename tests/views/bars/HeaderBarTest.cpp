// SPDX-License-Identifier: GPL-3.0-or-later
// The header bar on the real application state and a simulated amplifier: the four states of its
// table with the places of Save and Audition, the Back arrow, the preset-step arrows, and a bank
// change in the settings view.
#include "toolkit/style/Header.h"
#include "toolkit/style/Info.h"
#include "views/bars/HeaderBarComponent.h"

#include "ViewBench.h"
#include "app/AppTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;
using ui::testing::AppTestEnvironment;
using ui::testing::pump_posted;
using ui::testing::pump_until;

// Exercises the header bar by changing the application state behind it and comparing what its
// buttons, title and badge then show. The fixture builds a new bar for each test on the bench's
// state; shown() gathers the visible result into one comparable value, and expectButtonPlaces()
// checks the layout. State set directly on the navigation or the bank can be checked at once,
// while clicks and amplifier traffic take effect later and are awaited by pumping messages. The
// button places are worked out from this width.
constexpr int barWidth = 852;

class HeaderBarTest : public ui::testing::ViewBench {
protected:
    // The base goes first because the bar is built from the objects the bench provides.
    void SetUp() override
    {
        ViewBench::SetUp();
        bar = std::make_unique<HeaderBarComponent>(
            navigation, *signalChain, *deviceState, *devices, resources);
        bar->setBounds(0, 0, barWidth, 76);
    }
    // The bar goes first, while the state it was built on still exists.
    void TearDown() override
    {
        bar.reset();
        ViewBench::TearDown();
    }

    // What the table of the bar's states shows.
    struct Shown {
        // The tests fill these fields by position, so their order must match the braces below.
        bool audition;
        juce::String auditionText;
        bool auditionEnabled;
        int bottomLine;
        juce::String saveText;
        bool saveEnabled;
        bool moreOptions;
        bool icon;
        juce::Colour badge;
        // Compares every field, so one expectation checks a whole row of the table.
        bool operator==(const Shown&) const = default;
    };
    // The icon is found as the drawable child of the badge; without such a child it counts as
    // hidden. Texts and enabled states are read even from hidden buttons, so an expected value
    // needs them too.
    Shown shown() const
    {
        PresetNumber& badge = bar->presetTitle().number();
        bool icon = false;
        for (auto* child : badge.getChildren())
            if (dynamic_cast<DrawableComponent*>(child) != nullptr)
                icon = child->isVisible();
        return { bar->auditionButton().isVisible(), bar->auditionButton().getButtonText(),
            bar->auditionButton().isEnabled(), bar->border.value().getBottom(),
            bar->saveButton().getButtonText(), bar->saveButton().isEnabled(),
            bar->settingsButton().isVisible(), icon, badge.background() };
    }
    // More Options takes 48 points, which push Save and Audition to the left and shorten the
    // title. At 852 wide, Save is at 660 without it and 612 with it, Audition at 546 or 498. The
    // two arrows stay at 788 and 740.
    void expectButtonPlaces(bool moreOptions)
    {
        const int shift = moreOptions ? 48 : 0;
        EXPECT_EQ(bar->saveButton().getX(), barWidth - 192 - shift);
        EXPECT_EQ(bar->auditionButton().getX(), barWidth - 306 - shift);
        EXPECT_EQ(bar->nextButton().getX(), barWidth - 64);
        EXPECT_EQ(bar->previousButton().getX(), barWidth - 112);
        EXPECT_EQ(bar->presetTitle().getBounds(), juce::Rectangle<int>(20, 23, barWidth - 306 - shift, 30));
    }

    std::unique_ptr<HeaderBarComponent> bar;
};

TEST_F(HeaderBarTest, WalksThroughTheStatesOfItsTable)
{
    const auto amp = connect();
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(shown(),
        (Shown { false, "Auditioning...", false, 0, "Save", false, true, false,
            spec::header::clean_preset_color }))
        << "amplifier preset loaded";
    expectButtonPlaces(true);
    EXPECT_TRUE(bar->presetTitle().isVisible());

    // Otherwise the factory preset would not have to wait in the staged state for the click below.
    signalChain->autoAudition.set(false);
    devices->bank.set(PresetBank::Factory);
    ASSERT_TRUE(pump_until([&] { return signalChain->isStaged.value(); }));
    EXPECT_EQ(shown(),
        (Shown {
            true, "Audition", true, 0, "Save As", false, false, false, spec::header::factory_preset_color }))
        << "factory preset staged";
    expectButtonPlaces(false);

    // The record may already hold such events, so the count before the click is what proves that a
    // new one arrived.
    const std::size_t before = AppTestEnvironment::get().tracked("Factory Preset Auditioned").size();
    bar->auditionButton().triggerClick();
    ASSERT_TRUE(
        pump_until([&] { return signalChain->isAuditioning.value() && !signalChain->isStaged.value(); }));
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(shown(),
        (Shown { true, "Auditioning...", false, 3, "Save As", true, false, true,
            spec::header::auditioning_preset_color }))
        << "factory preset auditioned";
    // Flushed before reading, so the event of this click is in the record.
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto events = AppTestEnvironment::get().tracked("Factory Preset Auditioned");
    ASSERT_GT(events.size(), before);
    EXPECT_EQ(events.back()["properties"]["audition_mode"], "manual");
    EXPECT_EQ(events.back()["properties"]["preset_name"],
        signalChain->active.value().model.presetInfo().displayName());

    // The bank is still the factory bank, so the badge returns to its colour while the icon stays.
    usb.unplug(amp);
    ASSERT_TRUE(waitDisconnected());
    ASSERT_TRUE(pump_posted());
    const Shown gone = shown();
    EXPECT_FALSE(gone.audition) << "no amplifier";
    EXPECT_FALSE(gone.saveEnabled);
    EXPECT_TRUE(gone.icon);
    EXPECT_EQ(gone.badge, spec::header::factory_preset_color);
}

TEST_F(HeaderBarTest, AnEmptyPresetOfTheAmplifierIsSavedAs)
{
    const auto amp = connect(qoru::sim::PresetFill::Empty);
    ASSERT_TRUE(pump_until([&] { return signalChain->isEmpty.value(); }));
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(bar->saveButton().getButtonText(), "Save As");
    // The info title kept in the button's properties has to change along with its text.
    EXPECT_EQ(bar->saveButton().getProperties()[spec::info::title_property].toString(),
        spec::info::save_as_button_title);
    EXPECT_TRUE(bar->settingsButton().isVisible());
}

// The arrow covers x 20 to 64, and a gap of 20 puts the title at 84. A view set directly shows at
// once, but triggerClick() only posts the click, so the way back is awaited.
TEST_F(HeaderBarTest, TheBackArrowShowsOnlyInTheDetailView)
{
    EXPECT_FALSE(bar->backButton().isVisible());
    EXPECT_EQ(bar->presetTitle().getX(), 20);
    navigation.view.set(Navigation::View::effectDetail);
    EXPECT_TRUE(bar->backButton().isVisible());
    EXPECT_EQ(bar->backButton().getBounds(), juce::Rectangle<int>(20, 16, 44, 44));
    EXPECT_EQ(bar->presetTitle().getX(), 84);

    bar->backButton().triggerClick();
    ASSERT_TRUE(pump_until([&] { return navigation.view.value() == Navigation::View::overview; }));
    EXPECT_FALSE(bar->backButton().isVisible());
    EXPECT_EQ(bar->presetTitle().getX(), 20);
}

// The list has 60 rows, 0 to 59: one step back from 0 gives 59, one step forward from 59 gives 0.
// Each step is awaited because the next one starts from the row it reached.
TEST_F(HeaderBarTest, TheArrowsStepThroughTheActiveListAndWrapAround)
{
    const auto amp = connect();
    PresetListViewModel& list = devices->presetsForBank(PresetBank::Amp);
    list.selectSingleRow(0, false);
    bar->previousButton().triggerClick();
    ASSERT_TRUE(pump_until([&] { return list.singleSelectedRow() == 59; }));
    bar->nextButton().triggerClick();
    ASSERT_TRUE(pump_until([&] { return list.singleSelectedRow() == 0; }));
    bar->nextButton().triggerClick();
    ASSERT_TRUE(pump_until([&] { return list.singleSelectedRow() == 1; }));
}

TEST_F(HeaderBarTest, ABankChangeInTheSettingsViewDisablesTheBarUntilTheNextPresetReport)
{
    const auto amp = connect();
    ASSERT_TRUE(pump_posted());
    // Leaves the amplifier bank first, so that setting it again in the settings view is a real
    // change.
    devices->bank.set(PresetBank::Factory);
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(bar->isEnabled()) << "a bank change outside the settings changes nothing of its own";

    navigation.view.set(Navigation::View::settings);
    devices->bank.set(PresetBank::Amp);
    // Checked without pumping, because a preset report delivered in between could enable the bar
    // again.
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(bar->presetTitle().isVisible());
    EXPECT_FALSE(bar->auditionButton().isVisible());

    // Announces the state by hand, which is what brings the bar and its title back.
    signalChain->stateChanged();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(bar->presetTitle().isVisible());
}

} // namespace
