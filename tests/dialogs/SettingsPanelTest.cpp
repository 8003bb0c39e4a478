// SPDX-License-Identifier: GPL-3.0-or-later
// The settings view: which rows work without an amplifier, with one but nobody signed in, and with
// both; the USB connection line; the pages following the settings model and a disconnection
// bringing the list back; the page column's place and the scrolling of a page taller than the
// panel; and what Rescan and the web rows do.
#include "dialogs/settings/panels/SettingsPanel.h"

#include "BackupPageBench.h"
#include "DialogTestSupport.h"
#include "PageLog.h"
#include "toolkit/analytics/AnalyticsNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::AppTestEnvironment;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::PageLog;
using qoru::vael::ui::testing::pump_posted;
using qoru::vael::ui::testing::pump_until;
namespace sim = qoru::sim;

// A settings panel 800 by 800 on a started bench with no amplifier plugged in yet. Its two ways
// out are replaced by records: a scan request raises `scans`, and addresses meant for the browser
// go into `pages`.
class SettingsView : public qoru::vael::ui::testing::BackupPageBench {
protected:
    void SetUp() override
    {
        BackupPageBench::SetUp();
        // The panel's sources dereference the device state and both workflows, so these two calls
        // have to come before it. Because the device state then exists, `connect` skips its own
        // start.
        start();
        makeWorkflows();
        SettingsPanel::Sources sources { *settings, dialog_resources(), *backupFlow, *restoreFlow, *account,
            *deviceState, [this] { ++scans; }, "https://register.example.invalid",
            "https://support.example.invalid", "https://privacy.example.invalid",
            std::make_unique<PageLog>(pages) };
        panel = std::make_unique<SettingsPanel>(std::move(sources));
        panel->setBounds(0, 0, 800, 800);
    }
    void TearDown() override
    {
        // The panel was built on the settings model and the workflows, so it goes before the base
        // class releases them.
        panel.reset();
        BackupPageBench::TearDown();
    }

    // Enabled: tuner, footswitch, USB gain, backup and restore.
    std::vector<bool> amplifierRows() const
    {
        // The order is part of the result, since the tests compare the whole vector.
        return { panel->tunerRow.isEnabled(), panel->footswitchRow.isEnabled(), panel->usbGainRow.isEnabled(),
            panel->backupRestoreRow.isEnabled() };
    }

    // Where `component` sits on the panel, scrolled as it is now.
    juce::Rectangle<int> placeOnPanel(juce::Component& component) const
    {
        // Converts through all the parents in between, including the scrolled one, so a component
        // scrolled off the top gets a negative y.
        return panel->getLocalArea(&component, component.getLocalBounds());
    }
    // A wheel event over the middle of `component`.
    static juce::MouseEvent wheelOn(juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        // Position and mouse-down position are both the centre, with no clicks and no drag, so the
        // event describes a pointer at rest over the component.
        return { juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 0, false };
    }

    // Shared with the page log, which is moved into the panel; the test can still read the entries
    // through its own pointer.
    std::shared_ptr<std::vector<std::string>> pages = std::make_shared<std::vector<std::string>>();
    int scans = 0;
    std::unique_ptr<SettingsPanel> panel;
};

TEST_F(SettingsView, EnablesTheAmplifierRowsWithAnAmplifierAndBackupsWithAnAccountToo)
{
    EXPECT_EQ(amplifierRows(), (std::vector<bool> { false, false, false, false })) << "no amplifier";
    EXPECT_EQ(panel->usbConnectionRow.subtitle.value(), "No Device Connected.");
    // These rows work without an amplifier and must stay enabled while the four above are not.
    EXPECT_TRUE(panel->usbConnectionRow.isEnabled());
    EXPECT_TRUE(panel->talsenConnectPanel.isEnabled());
    EXPECT_TRUE(panel->helpRow.isEnabled());

    const auto amp = connect(sim::AmpModel::BrantorVX25);
    // No pumping is needed here, as `connect` returns only after the presets and slots have
    // arrived. Backups stay disabled because they need the account as well.
    EXPECT_EQ(amplifierRows(), (std::vector<bool> { true, true, true, false })) << "connected, signed out";
    EXPECT_EQ(panel->usbConnectionRow.subtitle.value(), deviceState->currentDevice.value().name);
    EXPECT_FALSE(panel->usbConnectionRow.subtitle.value().empty());

    // A fatal failure inside a helper ends just the helper; the wrapper makes it end the test too.
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(pump_until([&] { return panel->backupRestoreRow.isEnabled(); }))
        << "signing in enables backups";
    EXPECT_EQ(amplifierRows(), (std::vector<bool> { true, true, true, true }));
}

TEST_F(SettingsView, APageShownWhenTheAmplifierGoesReturnsToTheList)
{
    const auto amp = connect(sim::AmpModel::BrantorVX25);
    // Calls the row's handler directly, so the category has changed by the next line without
    // running the message loop.
    panel->footswitchRow.clicked().onClick();
    EXPECT_EQ(settings->category.value(), Settings::Category::Footswitch);
    EXPECT_TRUE(panel->qaSlotsPanel.isVisible());
    EXPECT_FALSE(panel->layout.isVisible());

    usb.unplug(amp);
    ASSERT_TRUE(waitDisconnected());
    // The return to the list is a separate step from the disconnection, so it's waited for on its
    // own.
    ASSERT_TRUE(pump_until([&] { return settings->category.value() == Settings::Category::General; }));
    EXPECT_TRUE(panel->layout.isVisible());
    EXPECT_EQ(panel->usbConnectionRow.subtitle.value(), "No Device Connected.");

    const auto again = connect(sim::AmpModel::BrantorVX25);
    EXPECT_EQ(settings->category.value(), Settings::Category::General) << "plugging in changes nothing";
}

TEST_F(SettingsView, PlacesThePageColumnByThePanelsWidth)
{
    panel->setSize(800, 800);
    EXPECT_EQ(placeOnPanel(panel->pages), juce::Rectangle<int>(37, 0, 682, 800));
    panel->setSize(1200, 800);
    // The column keeps its width of 682 and only its left edge moves: 118 spare points put it at
    // 37, 518 spare points at 129, so it is neither centred nor fixed to the left.
    EXPECT_EQ(placeOnPanel(panel->pages), juce::Rectangle<int>(129, 0, 682, 800));
}

// A page taller than the panel scrolls under the mouse wheel until its last row is in view; one
// that fits stays where it is. The list needs 738 points, the quick-access page of a Brantor VX50
// (eight slots) 753, more than the 744 of the main area at the smallest window.
struct PageFit {
    std::string name;
    Settings::Category page;
    // The height given to the panel, not the height the page needs.
    int height;
    bool scrolls;
};

class SettingsPageFit : public SettingsView, public ::testing::WithParamInterface<PageFit> { };

TEST_P(SettingsPageFit, ScrollsOnlyAPageThatDoesNotFit)
{
    const PageFit& fit = GetParam();
    // The VX50 is used for the list cases as well, though only the quick-access page depends on
    // its eight slots.
    const auto amp = connect(sim::AmpModel::BrantorVX50);
    settings->category.set(fit.page);
    pump_posted();
    panel->setSize(800, fit.height);
    const bool list = fit.page == Settings::Category::General;
    // The header and the rows have different types, so one branch is cast to the common base to
    // let the conditional yield a reference to the component itself.
    juce::Component& first
        = list ? static_cast<juce::Component&>(panel->talsenConnectHeader) : panel->qaSlotsPanel.header;
    // Taking `back()` of an empty vector is undefined, so a page without rows has to stop the test
    // here.
    ASSERT_TRUE(list || !panel->qaSlotsPanel.shownRows().empty());
    juce::Component& last
        = list ? static_cast<juce::Component&>(panel->footer) : *panel->qaSlotsPanel.shownRows().back();
    EXPECT_EQ(placeOnPanel(first).getY(), 0);

    juce::MouseWheelDetails down {};
    // A negative delta scrolls down. Forty turns are meant to go well past the end: the list at
    // 600 overflows by 738 - 600 = 138 points and the slots at 744 by 753 - 744 = 9, so the view
    // must stop by itself.
    down.deltaY = -0.5f;
    for (int turn = 0; turn < 40; ++turn)
        first.mouseWheelMove(wheelOn(first), down);
    // Measured after scrolling. For a page that scrolls, the last row must end exactly at the
    // panel's bottom edge: lower means it can't be reached, higher means the view ran past the
    // page.
    const auto end = placeOnPanel(last);
    EXPECT_LE(end.getBottom(), fit.height) << "the last row cannot be reached";
    if (fit.scrolls)
        EXPECT_EQ(end.getBottom(), fit.height) << "scrolled past the end";
    else
        EXPECT_EQ(placeOnPanel(first).getY(), 0) << "a page that fits moved";
    // Scrolling must not take width from the column, for instance for a scroll bar.
    EXPECT_EQ(placeOnPanel(last).getWidth(), 682);
}

INSTANTIATE_TEST_SUITE_P(SettingsView, SettingsPageFit,
    ::testing::Values(PageFit { "ListInAShortPanel", Settings::Category::General, 600, true },
        PageFit { "ListWithRoom", Settings::Category::General, 800, false },
        PageFit { "EightSlotsAtTheSmallestWindow", Settings::Category::Footswitch, 744, true },
        PageFit { "EightSlotsWithRoom", Settings::Category::Footswitch, 800, false }),
    [](const ::testing::TestParamInfo<PageFit>& row) { return row.param.name; });

TEST_F(SettingsView, AnotherPageStartsAtItsTop)
{
    const auto amp = connect(sim::AmpModel::BrantorVX50);
    panel->setSize(800, 600);
    juce::MouseWheelDetails down {};
    down.deltaY = -0.5f;
    for (int turn = 0; turn < 40; ++turn)
        panel->talsenConnectHeader.mouseWheelMove(wheelOn(panel->talsenConnectHeader), down);
    // Proves that the list had really moved; otherwise the check at the end would pass without any
    // reset.
    ASSERT_LT(placeOnPanel(panel->talsenConnectHeader).getY(), 0);
    panel->footswitchRow.clicked().onClick();
    pump_posted();
    EXPECT_EQ(placeOnPanel(panel->qaSlotsPanel.header).getY(), 0);
}

TEST_F(SettingsView, RescanAndTheWebRowsTrackAndAct)
{
    // The button's click is posted and needs the pump, while the rows' handlers below are called
    // directly and act at once.
    panel->usbConnectionRow.button.triggerClick();
    pump_posted();
    EXPECT_EQ(scans, 1);
    panel->registerRow.clicked().onClick();
    panel->helpRow.clicked().onClick();
    panel->privacyRow.clicked().onClick();
    // The log keeps the order of the clicks. The panel was given bare hosts, so the paths, down to
    // the single slash of the first, are its own additions.
    EXPECT_EQ(*pages,
        (std::vector<std::string> { "https://register.example.invalid/",
            "https://support.example.invalid/VaelSupport",
            "https://privacy.example.invalid/pages/privacy" }));
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    // The environment is shared, so events from other tests may be in the list too. The newest
    // entry is therefore the one examined.
    const auto help = AppTestEnvironment::get().tracked(analytics::event_help_link);
    ASSERT_FALSE(help.empty());
    // The empty default turns a missing property into a failed comparison.
    EXPECT_EQ(help.back()["properties"].value("from", ""), "settings");
    EXPECT_FALSE(AppTestEnvironment::get().tracked(analytics::event_register_amp).empty());
    EXPECT_FALSE(AppTestEnvironment::get().tracked(analytics::event_privacy_policy).empty());
    const auto rescans = AppTestEnvironment::get().tracked(analytics::event_rescan);
    ASSERT_FALSE(rescans.empty());
    EXPECT_EQ(rescans.back()["properties"].value("from", ""), "settings");
}

} // namespace
