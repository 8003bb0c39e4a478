// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/Spinner.h"

#include "toolkit/components/ShownPictures.h"
#include "toolkit/style/Global.h"

namespace qoru::vael::ui {

Spinner::Spinner()
{
    setInterceptsMouseClicks(false, false);
}

Spinner::~Spinner()
{
    stopTimer();
}

void Spinner::paint(juce::Graphics& g)
{
    getLookAndFeel().drawSpinningWaitAnimation(g, spec::global::spinner_color, 0, 0, getWidth(), getHeight());
    startTimer(frameMilliseconds);
}

void Spinner::timerCallback()
{
    // Showing, not only visible: a spinner on a page or dialog that is itself hidden would otherwise
    // tick for nothing until it is destroyed. Shown again, its next paint starts it again.
    if (shows_in_a_window(*this))
        repaint();
    else
        stopTimer();
}

} // namespace qoru::vael::ui
