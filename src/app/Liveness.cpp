// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Liveness.h"

#include <juce_events/juce_events.h>

namespace qoru::vael::ui {

// Turns a token's lifetime into a liveness test: the token's value is never read, and a queued
// closure holds it only weakly, so posting never keeps the owner's Liveness going.
Liveness::Liveness()
    : token_(std::make_shared<const int>(0))
{
}

Liveness::~Liveness() = default;

void Liveness::Poster::post(std::function<void()> work) const
{
    if (!work || token_.expired())
        return;
    juce::MessageManager::callAsync([token = token_, work = std::move(work)] {
        if (token.lock())
            work();
    });
}

} // namespace qoru::vael::ui
