// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/signal/ScopedConnection.h"
#include "views/signal_chain/SignalChainBadge.h"
#include "views/signal_chain/SignalChainLandscape.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace qoru::vael::ui {

// The main overview (main view 0): the landscape strip centred in the editor area, scaled up on
// large windows, with the section badges "PRE FX", "AMP" and "POST FX" 101 points above the
// sections and invisible help zones over each section for the info view. A badge click focuses
// the first useful node of its section. The owner connects signalChain().nodeSelected.
// Message thread only.
class SignalChainOverview : public TalsenComponent {
public:
    SignalChainOverview(
        SignalChain& signalChain, const ZELTExtensionManager& zelt, const Resources& resources);
    ~SignalChainOverview() override;

    SignalChainLandscape& signalChain() { return landscape; }

    void resized() override;
    // Zones and badges from the landscape's last centres.
    void layoutBadges();
    // A badge centred on `centre` (landscape coordinates), `width` wide; hidden for centre 0.
    void layoutBadge(SignalChainBadge& badge, int centre, int width);

    SignalChainBadge& preBadgeComponent() { return preBadge; }
    SignalChainBadge& ampBadgeComponent() { return ampBadge; }
    SignalChainBadge& postBadgeComponent() { return postBadge; }
    juce::Component& preZoneComponent() { return preZone; }
    juce::Component& ampZoneComponent() { return ampZone; }
    juce::Component& postZoneComponent() { return postZone; }

private:
    SignalChainLandscape landscape;
    SignalChainBadge preBadge;
    SignalChainBadge ampBadge;
    SignalChainBadge postBadge;
    juce::Component preZone;
    juce::Component ampZone;
    juce::Component postZone;
    std::vector<ScopedConnection> connections_;
};

} // namespace qoru::vael::ui
