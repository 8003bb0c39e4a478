// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for suites that construct components: JUCE is set up once for the whole run.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Components are created and painted into images, never shown: no X server is needed,
    // and without one JUCE's X error handler cannot abort the run.
    if (std::getenv("VAEL_TEST_KEEP_DISPLAY") == nullptr)
        unsetenv("DISPLAY");
    juce::ScopedJuceInitialiser_GUI juce;
    // Without an X server there is no display, and components that size themselves by the monitor
    // they are on (alert windows, for one) would find none: give them one ordinary screen.
    auto& displays = const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    if (displays.displays.isEmpty()) {
        juce::Displays::Display screen;
        screen.totalArea = screen.userArea = { 0, 0, 1440, 900 };
        screen.isMain = true;
        screen.scale = 1.0;
        screen.dpi = 96.0;
        displays.displays.add(screen);
    }
    return RUN_ALL_TESTS();
}
