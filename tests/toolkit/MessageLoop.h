// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the message loop of a UI test until a condition holds, with a deadline.
#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

namespace qoru::vael::ui::testing {

// Dispatches messages (timers, asynchronous updates) until `done` is true; false when `timeout`
// passed first.
inline bool run_until(
    const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

} // namespace qoru::vael::ui::testing
