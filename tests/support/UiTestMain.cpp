// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for suites that construct components: JUCE is set up once for the whole run.
#include "XErrorReport.h"

#include <fontconfig/fontconfig.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    {
        // fontconfig loses a few hundred bytes of its own while it reads the system's configuration
        // (once, on first use). Read here with the leak check looking away, so that the check at
        // exit finds nothing of it: a leak it has to match against the suppressions makes it read
        // the whole debug information of the test binary, most of a short test's time.
        __lsan::ScopedDisabler fontconfigsOwn;
        FcInit();
    }
#endif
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
