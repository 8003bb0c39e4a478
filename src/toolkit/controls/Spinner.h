// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The endless wait animation of busy pages and busy dialogs, in the spinner colour over the whole
// component. It animates from its first paint on (every 50 ms) and stops at the first tick after
// it has stopped showing (hidden itself, or a parent hidden or taken off the window); showing it
// again paints and restarts it. Clicks pass through it.
// Message thread only.
class Spinner : public TalsenComponent, public juce::Timer {
public:
    static constexpr int frameMilliseconds = 50;

    Spinner();
    ~Spinner() override;

    void paint(juce::Graphics& g) override;
    // Repaints while showing, otherwise stops.
    void timerCallback() override;
};

} // namespace qoru::vael::ui
