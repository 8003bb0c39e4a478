// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/SignalChainSidebar.h"

#include "app/SignalChain.h"
#include "toolkit/layout/Baseline.h"
#include "toolkit/style/SignalChain.h"
#include "views/signal_chain/SectionMarks.h"

namespace qoru::vael::ui {

namespace {

// Arranges the sidebar column at fixed positions and places its badges and help zones from the
// section centres that the portrait strip keeps. The strip has to be sized before those centres
// are read. The placement runs again on each emission of the active preset, because a new chain
// can move the sections without the column changing size.
constexpr int column_x = 28;
constexpr int portrait_x = 118;
constexpr int portrait_y = 191;
constexpr int portrait_width = 200;
constexpr int portrait_height = 362;
// Half the amplifier's 134-point box.
constexpr int amp_half_height = 67;
constexpr int badge_height = 16;

} // namespace

SignalChainSidebar::SignalChainSidebar(
    SignalChain& signalChain_, const ZELTExtensionManager& zelt_, const Resources& resources_)
    : portrait(signalChain_, zelt_, resources_)
    , preBadge(spec::signal_chain::badge::prefx_text)
    , ampBadge(spec::signal_chain::badge::amp_text)
    , postBadge(spec::signal_chain::badge::postfx_text)
{
    namespace column = spec::signal_chain::portrait;
    // Only the right edge gets a width, which makes the border a single closing line.
    border.set({ 0, 0, 0, 2 });
    borderColour.set(column::column_right_stroke_color);
    add_section_zones(*this, preZone, ampZone, postZone);

    headerLabel.setFont(column::header_font());
    headerLabel.setColour(juce::Label::textColourId, column::header_font_color);
    headerLabel.setText(column::header_text, juce::dontSendNotification);
    // A juce::Label insets its text by default; with no border the text can start right at
    // column_x, in line with the badges.
    headerLabel.setBorderSize({});
    addAndMakeVisible(headerLabel);
    titleLabel.setFont(column::title_font());
    titleLabel.setColour(juce::Label::textColourId, column::title_font_color);
    titleLabel.setText(column::title_text, juce::dontSendNotification);
    titleLabel.setBorderSize({});
    addAndMakeVisible(titleLabel);

    addAndMakeVisible(portrait);
    // Clicks on the column's bare areas are not taken by the column, while the strip and the
    // badges still receive theirs.
    setInterceptsMouseClicks(false, true);

    add_section_badges(*this, portrait, preBadge, ampBadge, postBadge, true, connections_);
    // The portrait has rebuilt by the time this runs (it connected first): badges and zones follow
    // the new sections instead of keeping those of the preset shown at the last resize.
    connections_.emplace_back(signalChain_.active.connect([this](const SignalChain::Active&) { resized(); }));
}

SignalChainSidebar::~SignalChainSidebar() = default;

void SignalChainSidebar::resized()
{
    TalsenComponent::resized();
    const int w = getWidth();
    layout_baseline(headerLabel, 63, column_x, w - column_x);
    layout_baseline(titleLabel, 103, column_x, w - column_x);
    // The size is constant, so after the first call this no longer triggers a resize of the strip;
    // from then on its centres change through chain rebuilds.
    portrait.setBounds(portrait_x, portrait_y, portrait_width, portrait_height);

    // The amplifier's centre in column coordinates. With one row of pre-effects it is 191 + 178 =
    // 369, so the zones cover y 191 to 302, 302 to 436 and 436 to 553, meeting at the edges of the
    // amplifier's box.
    const int c = portrait_y + portrait.getAmpVerticalCenter();
    preZone.setBounds(column_x, portrait_y, w, c - portrait_y - amp_half_height);
    ampZone.setBounds(column_x, c - amp_half_height, w, 2 * amp_half_height);
    postZone.setBounds(column_x, c + amp_half_height, w, portrait_y + portrait_height - c - amp_half_height);

    // Turns a centre within the strip into a badge's top: centre 178 gives 178 + 183 = 361, and a
    // badge 16 high is then centred on 369, the same line as the amplifier.
    const int badgeOffset = portrait_y - badge_height / 2;
    preBadge.setBounds(column_x, portrait.getPreVerticalCenter() + badgeOffset, 44, badge_height);
    ampBadge.setBounds(column_x, portrait.getAmpVerticalCenter() + badgeOffset, 33, badge_height);
    postBadge.setBounds(column_x, portrait.getPostVerticalCenter() + badgeOffset, 53, badge_height);
}

} // namespace qoru::vael::ui
