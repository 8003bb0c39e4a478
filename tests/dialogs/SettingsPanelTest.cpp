// SPDX-License-Identifier: GPL-3.0-or-later
// The settings view: which rows work without an amplifier, with one but nobody signed in, and with
// both; the USB connection line; the pages following the settings model and a disconnection
// bringing the list back; the page column's place; and what Rescan and the web rows do.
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

class SettingsView : public qoru::vael::ui::testing::BackupPageBench {
protected:
    void SetUp() override
    {
        BackupPageBench::SetUp();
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
        panel.reset();
        BackupPageBench::TearDown();
    }

    // Enabled: tuner, footswitch, USB gain, backup and restore.
    std::vector<bool> amplifierRows() const
    {
        return { panel->tunerRow.isEnabled(), panel->footswitchRow.isEnabled(), panel->usbGainRow.isEnabled(),
            panel->backupRestoreRow.isEnabled() };
    }

    std::shared_ptr<std::vector<std::string>> pages = std::make_shared<std::vector<std::string>>();
    int scans = 0;
    std::unique_ptr<SettingsPanel> panel;
};

TEST_F(SettingsView, EnablesTheAmplifierRowsWithAnAmplifierAndBackupsWithAnAccountToo)
{
    EXPECT_EQ(amplifierRows(), (std::vector<bool> { false, false, false, false })) << "no amplifier";
    EXPECT_EQ(panel->usbConnectionRow.subtitle.value(), "No Device Connected.");
    EXPECT_TRUE(panel->usbConnectionRow.isEnabled());
    EXPECT_TRUE(panel->talsenConnectPanel.isEnabled());
    EXPECT_TRUE(panel->helpRow.isEnabled());

    const auto amp = connect(sim::AmpModel::BrantorVX25);
    EXPECT_EQ(amplifierRows(), (std::vector<bool> { true, true, true, false })) << "connected, signed out";
    EXPECT_EQ(panel->usbConnectionRow.subtitle.value(), deviceState->currentDevice.value().name);
    EXPECT_FALSE(panel->usbConnectionRow.subtitle.value().empty());

    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(pump_until([&] { return panel->backupRestoreRow.isEnabled(); }))
        << "signing in enables backups";
    EXPECT_EQ(amplifierRows(), (std::vector<bool> { true, true, true, true }));
}

TEST_F(SettingsView, APageShownWhenTheAmplifierGoesReturnsToTheList)
{
    const auto amp = connect(sim::AmpModel::BrantorVX25);
    panel->footswitchRow.clicked().onClick();
    EXPECT_EQ(settings->category.value(), Settings::Category::Footswitch);
    EXPECT_TRUE(panel->qaSlotsPanel.isVisible());
    EXPECT_FALSE(panel->layout.isVisible());

    usb.unplug(amp);
    ASSERT_TRUE(waitDisconnected());
    ASSERT_TRUE(pump_until([&] { return settings->category.value() == Settings::Category::General; }));
    EXPECT_TRUE(panel->layout.isVisible());
    EXPECT_EQ(panel->usbConnectionRow.subtitle.value(), "No Device Connected.");

    const auto again = connect(sim::AmpModel::BrantorVX25);
    EXPECT_EQ(settings->category.value(), Settings::Category::General) << "plugging in changes nothing";
}

TEST_F(SettingsView, PlacesThePageColumnByThePanelsWidth)
{
    panel->setSize(800, 800);
    EXPECT_EQ(panel->pages.getBounds(), juce::Rectangle<int>(37, 0, 682, 800));
    panel->setSize(1200, 800);
    EXPECT_EQ(panel->pages.getBounds(), juce::Rectangle<int>(129, 0, 682, 800));
}

TEST_F(SettingsView, RescanAndTheWebRowsTrackAndAct)
{
    panel->usbConnectionRow.button.triggerClick();
    pump_posted();
    EXPECT_EQ(scans, 1);
    panel->registerRow.clicked().onClick();
    panel->helpRow.clicked().onClick();
    panel->privacyRow.clicked().onClick();
    EXPECT_EQ(*pages,
        (std::vector<std::string> { "https://register.example.invalid/",
            "https://support.example.invalid/VaelSupport",
            "https://privacy.example.invalid/pages/privacy" }));
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto help = AppTestEnvironment::get().tracked(analytics::event_help_link);
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help.back()["properties"].value("from", ""), "settings");
    EXPECT_FALSE(AppTestEnvironment::get().tracked(analytics::event_register_amp).empty());
    EXPECT_FALSE(AppTestEnvironment::get().tracked(analytics::event_privacy_policy).empty());
    const auto rescans = AppTestEnvironment::get().tracked(analytics::event_rescan);
    ASSERT_FALSE(rescans.empty());
    EXPECT_EQ(rescans.back()["properties"].value("from", ""), "settings");
}

} // namespace
