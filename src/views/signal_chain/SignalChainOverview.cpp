// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/SignalChainOverview.h"

#include "toolkit/style/Global.h"
#include "toolkit/style/SignalChain.h"
#include "views/signal_chain/SectionMarks.h"

#include <algorithm>

namespace qoru::vael::ui {

namespace {

// Badge row above the strip, and the badges' sizes.
constexpr int badge_rise = 101;
// Badges keep these sizes at every strip scale; only their positions follow the strip.
constexpr int badge_height = 16;
constexpr int pre_badge_width = 44;
constexpr int amp_badge_width = 33;
constexpr int post_badge_width = 53;

} // namespace

SignalChainOverview::SignalChainOverview(
    SignalChain& signalChain_, const ZELTExtensionManager& zelt_, const Resources& resources_)
    : landscape(signalChain_, zelt_, resources_)
    , preBadge(spec::signal_chain::badge::prefx_text)
    , ampBadge(spec::signal_chain::badge::amp_text)
    , postBadge(spec::signal_chain::badge::postfx_text)
{
    fillWith(spec::global::background_color);
    add_section_zones(*this, preZone, ampZone, postZone);
    addAndMakeVisible(landscape);
    // The overview itself takes no clicks, but its children still do.
    setInterceptsMouseClicks(false, true);
    add_section_badges(*this, landscape, preBadge, ampBadge, postBadge, false, connections_);
    // A rebuilt chain can move the sections while the overview keeps its size, so the badges also
    // follow the strip's own layouts, not just resized().
    connections_.emplace_back(
        landscape.centersChanged.connect([this](const SignalChainLandscape::Centers&) { layoutBadges(); }));
}

SignalChainOverview::~SignalChainOverview() = default;

void SignalChainOverview::resized()
{
    TalsenComponent::resized();
    int width = 810;
    int height = 266;
    // Both sides must exceed 1024 x 778, so s is above 1 and the strip never shrinks below 810 x
    // 266. The tighter side decides: 1280 x 1556 gives min(2.0, 1.25) = 1.25 and a strip of 1012 x
    // 332 after truncation.
    if (getWidth() > 1024 && getHeight() >= 779) {
        const float s
            = std::min(static_cast<float>(getHeight()) / 778.0f, static_cast<float>(getWidth()) / 1024.0f);
        width = static_cast<int>(810.0f * s);
        height = static_cast<int>(266.0f * s);
    }
    landscape.centreWithSize(width, height);
    // Needed even though the strip reports its centres: a strip that only moves gets no resized()
    // from JUCE and so emits nothing.
    layoutBadges();
}

void SignalChainOverview::layoutBadges()
{
    const auto strip = landscape.getBounds();
    const int a = landscape.amp_width();
    const auto& centers = landscape.getCenters();
    // Undoes the landscape's x + amp_width() / 2 with the same integer division, giving the exact
    // left edge. With the strip at x 100, centre 307 and width 318 it is 248, and the zones are
    // then 148, 318 and 344 wide, which fills the strip's 810.
    const int ampLeft = strip.getX() + centers.amp - a / 2;
    const int top = strip.getY() - badge_rise;
    const int zoneHeight = strip.getHeight() + badge_rise;
    preZone.setBounds(strip.getX(), top, ampLeft - strip.getX(), zoneHeight);
    ampZone.setBounds(ampLeft, top, a, zoneHeight);
    postZone.setBounds(ampLeft + a, top, strip.getRight() - ampLeft - a, zoneHeight);
    layoutBadge(preBadge, centers.pre, pre_badge_width);
    layoutBadge(ampBadge, centers.amp, amp_badge_width);
    layoutBadge(postBadge, centers.post, post_badge_width);
}

void SignalChainOverview::layoutBadge(SignalChainBadge& badge, int centre, int width)
{
    // The landscape reports 0 for a section without pedals, so 0 means "no badge" here, not a
    // position.
    if (centre == 0) {
        badge.setVisible(false);
        return;
    }
    const auto strip = landscape.getBounds();
    badge.setBounds(strip.getX() + centre - width / 2, strip.getY() - badge_rise, width, badge_height);
    badge.setVisible(true);
    badge.toFront(false);
}

} // namespace qoru::vael::ui
