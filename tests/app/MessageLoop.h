// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace qoru::vael::ui::testing {

// How long a test waits for a condition before it gives up.
inline constexpr std::chrono::seconds patience { 20 };

// Runs the JUCE message loop (posted calls, watched descriptors, timers) until `done` holds or
// `within` has passed; returns whether it holds. Message thread (the test's own thread under the UI
// test main).
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds within = patience);

// Runs the message loop until every call posted to the message thread before this one has run
// (the calls those post in turn may still wait). False if that did not happen within `within`.
bool pump_posted(std::chrono::milliseconds within = patience);

} // namespace qoru::vael::ui::testing
