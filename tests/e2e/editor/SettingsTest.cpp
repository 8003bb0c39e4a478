// SPDX-License-Identifier: GPL-3.0-or-later
// The amplifier's settings from the settings view: the USB gain slider, a quick-access slot and the
// tuner, each checked on the simulated amplifier itself.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include <cmath>

namespace qoru::e2e {
namespace {

class EditorSettings : public EditorScenario {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory" } }));
        ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
        window().click(layout::settingsItem);
        ASSERT_TRUE(waitToSee("settings", layout::shows_settings));
    }
};

TEST_F(EditorSettings, TheUsbGainEndsAtTheValueWhereTheThumbIsReleased)
{
    // Out to the right end, which sends every value on the way, then back to a quarter of the track,
    // where the thumb is let go.
    const Point thumb = layout::usbGainAt(0.0f);
    const Point released = layout::usbGainAt(-7.5f);
    window().dragThrough(
        thumb, { layout::usbGainAt(10.0f), layout::usbGainAt(15.0f), layout::usbGainAt(0.0f), released });
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) {
        return std::abs(amp["usbGain"].get<double>() + 7.5) <= 1.0;
    })) << last();
    // Nothing more arrives after the release: the amplifier keeps the released value.
    const auto settled = amp("a");
    const double gain = settled["usbGain"].get<double>();
    EXPECT_EQ(std::fmod(std::abs(gain), 0.5), 0.0) << gain;
    look("gain-released");
    const auto again = amp("a");
    EXPECT_EQ(again["usbGain"], settled["usbGain"]);
    // The keep-alive's heartbeats go on meanwhile: only the gain commands are counted.
    EXPECT_EQ(again["usbGainSets"], settled["usbGainSets"]);
}

TEST_F(EditorSettings, AQuickAccessSlotGetsTheChosenPreset)
{
    window().click(layout::footswitchRow);
    settled("quick-access");
    window().click(layout::quickAccessSlot(0));
    settled("preset-chooser");
    // The tenth preset for slot A of bank 1.
    window().click(layout::qaChooserRow(9));
    window().click(layout::qaChooserSave);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["qaSlots"][0] == 9; })) << last();
    EXPECT_TRUE(waitForEvent("Footswitch Quick Access Slot Swapped")) << last();
    // The other slots keep their presets.
    EXPECT_EQ(amp("a")["qaSlots"], (nlohmann::json { 9, 1, 2, 3, 4, 5, 6, 7 }));
    // The page shows the amplifier's new list.
    settled("slot-a-changed");
}

TEST_F(EditorSettings, TheTunerIsActivatedAndDeactivated)
{
    window().click(layout::tunerActivate);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["tuner"] == true; })) << last();
    ASSERT_TRUE(waitToSee("tuner-active", layout::dialog_open)) << "no tuner dialog";
    settled("tuner-dialog");
    window().click(layout::tunerDeactivate);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["tuner"] == false; })) << last();
    ASSERT_TRUE(waitForNoDialog("tuner-off"));
}

} // namespace
} // namespace qoru::e2e
