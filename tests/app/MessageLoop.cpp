// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageLoop.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace qoru::vael::ui::testing {

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        // Returns as soon as nothing is pending, after at most a few milliseconds.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

bool pump_posted(std::chrono::milliseconds within)
{
    auto reached = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([reached] { *reached = true; });
    return pump_until([reached] { return *reached; }, within);
}

} // namespace qoru::vael::ui::testing
