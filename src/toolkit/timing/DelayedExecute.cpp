// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/timing/DelayedExecute.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <utility>

namespace qoru::vael::ui {

// Turns a repeating timer into a single delayed call: execute() stores the function with its due
// time, and timerCallback() checks the clock, then either waits again or stops the timer and runs
// it.
DelayedExecute::DelayedExecute() = default;

DelayedExecute::~DelayedExecute()
{
    stopTimer();
}

void DelayedExecute::execute(std::function<void()> fn, std::chrono::milliseconds delay)
{
    SPDLOG_DEBUG("replacing func!");
    stopTimer();
    pending_ = std::move(fn);
    if (!pending_)
        return;
    due_ = juce::Time::getMillisecondCounterHiRes() + static_cast<double>(delay.count());
    startTimer(static_cast<int>(delay.count()));
}

void DelayedExecute::cancel()
{
    SPDLOG_DEBUG("cancelling func!");
    stopTimer();
    // A do-nothing function replaces the old one, which releases whatever that had captured.
    pending_ = [] {};
}

void DelayedExecute::timerCallback()
{
    const double early = due_ - juce::Time::getMillisecondCounterHiRes();
    // With 40.3 ms left the timer restarts at 41, rounded up so as not to fall short; less than 1
    // ms counts as due.
    if (early >= 1.0) {
        startTimer(static_cast<int>(std::ceil(early)));
        return;
    }
    SPDLOG_DEBUG("executing func!");
    // A juce::Timer repeats until stopped, so without this the call would run again.
    stopTimer();
    // Run a copy: the call may replace the pending call or destroy this object.
    const std::function<void()> call = pending_;
    if (call)
        call();
}

} // namespace qoru::vael::ui
