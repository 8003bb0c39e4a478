// SPDX-License-Identifier: GPL-3.0-or-later
// The browser column with real mouse input in a window: a press on the Settings row shows the
// settings, a click on a bank row returns to the overview. Needs a display: run by
// tests/support/run-with-display.sh.
#include "views/bars/MainNavBar.h"

#include "ViewBench.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace {

using namespace qoru::vael;
using namespace qoru::vael::ui;
using ui::testing::pump_posted;

class NavBarMouseTest : public ui::testing::ViewBench {
protected:
    void mouse(juce::Component& window, juce::Point<int> at, juce::ModifierKeys mods)
    {
        time += 20;
        window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }
    void click(juce::Component& window, juce::Point<int> at)
    {
        mouse(window, at, {});
        mouse(window, at, juce::ModifierKeys::leftButtonModifier);
        mouse(window, at, {});
    }
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F(NavBarMouseTest, APressOnSettingsShowsTheSettingsAndABankClickReturns)
{
    MainNavBar bar(navigation, *devices, resources);
    bar.setBounds(60, 40, 172, 724);
    bar.addToDesktop(0);
    bar.setVisible(true);

    const juce::Point<int> settingsRow { 60, 724 - 30 };
    mouse(bar, settingsRow, {});
    mouse(bar, settingsRow, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ(navigation.view.value(), Navigation::View::settings) << "a press is enough";
    mouse(bar, settingsRow, {});
    EXPECT_TRUE(bar.settingsItem().selected.value());
    EXPECT_EQ(bar.deviceList().getNumSelectedRows(), 0);

    click(bar, { 60, 60 + 30 }); // the title of "Factory Presets"
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(navigation.view.value(), Navigation::View::overview);
    EXPECT_FALSE(bar.settingsItem().selected.value());
    EXPECT_EQ(devices->bank.value(), PresetBank::Factory);
    bar.removeFromDesktop();
}

} // namespace
