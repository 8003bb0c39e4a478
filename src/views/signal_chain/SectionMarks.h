// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/ScopedConnection.h"
#include "views/signal_chain/SignalChainBadge.h"
#include "views/signal_chain/SignalChainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qoru::vael::ui {

// What the overview and the sidebar put beside their strip: three help zones (pre-effects,
// amplifier, post-effects) and three section badges. The owners place them.

// Gives `owner` the signal chain's help text and each zone its section's, and adds the zones to
// `owner` as children that only carry texts: the info view finds them under the mouse, clicks pass
// through.
void add_section_zones(
    juce::Component& owner, juce::Component& pre, juce::Component& amp, juce::Component& post);

// Adds the badges to `owner` (shown or hidden) and makes a click on each focus the first useful
// node of its section in `strip`; the connections go into `connections`.
void add_section_badges(juce::Component& owner, SignalChainComponent& strip, SignalChainBadge& pre,
    SignalChainBadge& amp, SignalChainBadge& post, bool shown, std::vector<ScopedConnection>& connections);

} // namespace qoru::vael::ui
