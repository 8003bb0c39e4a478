// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/Spinner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace qoru::vael::ui {

// The wait animation of the spinner until it gets a progress in [0, 1]; then a ring that fills
// clockwise from the top in green over a black one, with the percentage (truncated) in its
// middle (in a 40-wide box, wider when the text needs it). Any other progress (also NaN) shows the animation
// again. Animates as the spinner does (every 50 ms while visible, from the first paint on); clicks pass
// through it.
//
// progress() may be called from any thread; everything else on the message thread only.
class CircularProgress : public Spinner {
public:
    CircularProgress();
    ~CircularProgress() override;

    // Stores the fraction done; the running animation shows it within 50 ms (no repaint asked).
    void progress(double fraction) { progress_.store(fraction); }
    double progress() const { return progress_.load(); }

    void paint(juce::Graphics& g) override;

private:
    std::atomic<double> progress_ { -1.0 };
};

} // namespace qoru::vael::ui
