// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/signal/ScopedConnection.h"
#include "views/signal_chain/SignalChainBadge.h"
#include "views/signal_chain/SignalChainPortrait.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qoru::vael::ui {

// The left column of the effect detail view (main view 1): the small header "AMP & FX" over the
// title "Signal Chain", the portrait strip, the section badges beside its sections (always shown)
// and help zones that split the column at the amplifier. A 2-point black line closes the column on
// the right. The owner connects signalChain().nodeSelected. Message thread only.
class SignalChainSidebar : public TalsenComponent {
public:
    SignalChainSidebar(
        SignalChain& signalChain, const ZELTExtensionManager& zelt, const Resources& resources);
    ~SignalChainSidebar() override;

    SignalChainPortrait& signalChain() { return portrait; }

    void resized() override;

    SignalChainBadge& preBadgeComponent() { return preBadge; }
    SignalChainBadge& ampBadgeComponent() { return ampBadge; }
    SignalChainBadge& postBadgeComponent() { return postBadge; }
    juce::Component& preZoneComponent() { return preZone; }
    juce::Component& ampZoneComponent() { return ampZone; }
    juce::Component& postZoneComponent() { return postZone; }

private:
    juce::Label headerLabel;
    juce::Label titleLabel;
    SignalChainPortrait portrait;
    SignalChainBadge preBadge;
    SignalChainBadge ampBadge;
    SignalChainBadge postBadge;
    juce::Component preZone;
    juce::Component ampZone;
    juce::Component postZone;
    std::vector<ScopedConnection> connections_;
};

} // namespace qoru::vael::ui
