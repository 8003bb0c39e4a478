// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for suites that construct components: JUCE is set up once for the whole run.
#include "XErrorReport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Components are created and painted into images, never shown: no X server is needed,
    // and without one no X error can abort the run. An unset DISPLAY is not enough, as JUCE then
    // opens :0 (a desktop, or another suite's server), so name a local display that cannot
    // exist. Suites that need real windows run under tests/support/run-with-display.sh, which
    // keeps its display.
    if (std::getenv("VAEL_TEST_KEEP_DISPLAY") == nullptr)
        setenv("DISPLAY", "unix:65535", 1);
    else
        vael_report_x_errors();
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
