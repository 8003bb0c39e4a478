// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

namespace qoru::vael::ui {

// A one-shot delayed call that a new request replaces (a debounce): execute() drops the pending
// call uncalled and arms the new one; the call runs once, `delay` after the last execute().
//
// The delay is measured, not left to the timer alone: the framework's timer thread counts a new
// timer down from its own last wake-up, so a timer may fire up to 100 ms early; an early tick only
// waits again for the rest.
//
// The call may re-arm or destroy its DelayedExecute: the timer is stopped before the call runs,
// and the call runs from a copy. The call stays stored after it has run. Destruction stops the
// timer and drops the pending call. isTimerRunning() is true while a call waits.
// Message thread only (the timer calls back there).
class DelayedExecute : public juce::Timer {
public:
    DelayedExecute();
    ~DelayedExecute() override;

    // Replaces the pending call with `fn` and starts the delay anew. An empty `fn` only drops the
    // pending call (nothing is armed).
    void execute(std::function<void()> fn, std::chrono::milliseconds delay);
    // Drops the pending call and stops the timer.
    void cancel();
    // Runs the pending call.
    void timerCallback() override;

private:
    std::function<void()> pending_;
    // When the pending call is due (juce::Time::getMillisecondCounterHiRes).
    double due_ = 0.0;
};

} // namespace qoru::vael::ui
