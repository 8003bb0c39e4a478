// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/SectionMarks.h"

#include "toolkit/style/Info.h"
#include "views/bars/BarHelpers.h"

namespace qoru::vael::ui {

// Wires components that the caller owns into an owner component: the zones get their texts, the
// badges their click handlers. JUCE's child list takes no ownership, so zones and badges must live
// on elsewhere.
void add_section_zones(
    juce::Component& owner, juce::Component& pre, juce::Component& amp, juce::Component& post)
{
    namespace info = spec::info;
    set_help_texts(owner, info::signal_chain_title, info::signal_chain_info);
    set_help_texts(pre, info::pre_fx_title, info::pre_fx_info);
    set_help_texts(amp, info::amp_title, info::amp_info);
    set_help_texts(post, info::post_fx_title, info::post_fx_info);
    for (juce::Component* zone : { &pre, &amp, &post }) {
        // The second false covers the zone's children too.
        zone->setInterceptsMouseClicks(false, false);
        owner.addAndMakeVisible(*zone);
    }
}

void add_section_badges(juce::Component& owner, SignalChainComponent& strip, SignalChainBadge& pre,
    SignalChainBadge& amp, SignalChainBadge& post, bool shown, std::vector<ScopedConnection>& connections)
{
    using Stage = SignalChainComponent::Stage;
    const std::pair<SignalChainBadge*, Stage> badges[]
        = { { &pre, Stage::pre }, { &amp, Stage::amp }, { &post, Stage::post } };
    for (const auto& [badge, stage] : badges) {
        // The handler copies the stage but holds the strip by reference, so the strip must outlive
        // the connection.
        connections.emplace_back(
            badge->clicked().onClick.connect([&strip, stage = stage] { strip.showStage(stage); }));
        // A hidden badge is still a connected child, so showing it later takes only a visibility
        // change.
        if (shown)
            owner.addAndMakeVisible(*badge);
        else
            owner.addChildComponent(*badge);
    }
}

} // namespace qoru::vael::ui
