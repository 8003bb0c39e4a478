// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/signal_chain/SignalChainLandscape.h"

#include "views/signal_chain/CableRenderer.h"

#include <algorithm>

namespace qoru::vael::ui {

// Lays the chain out in one horizontal row. A layout first refreshes the scale, which the metric
// getters multiply by, then moves one x position rightwards through pre-effects, amplifier and
// post-effects, gathering the section centres on the way and emitting them last.
SignalChainLandscape::SignalChainLandscape(
    SignalChain& signalChain_, const ZELTExtensionManager& zelt_, const Resources& resources_)
    : SignalChainComponent(signalChain_, zelt_, resources_)
{
}

SignalChainLandscape::~SignalChainLandscape() = default;

void SignalChainLandscape::updateScaleFactor()
{
    scale = std::min(static_cast<float>(getWidth()) / 810.0f, static_cast<float>(getHeight()) / 266.0f);
}

int SignalChainLandscape::layoutEffectChain(std::size_t first, std::size_t last, int x, int y)
{
    const int start = x;
    // Without this exit an empty range would return minus one gap. Otherwise the last gap is taken
    // off again: two pedals at scale 1 give 80 + 16 + 80 = 176.
    if (first >= last)
        return 0;
    for (std::size_t i = first; i < last && i < effects.size(); ++i) {
        effects[i]->setBounds(x, y, pedal_width(), pedal_height());
        x += inter_effect_h_margin() + pedal_width();
    }
    return x - inter_effect_h_margin() - start;
}

void SignalChainLandscape::performLayout()
{
    updateScaleFactor();
    const int w = getWidth();
    const int h = getHeight();
    const int x0 = w - bounds_width();
    const int y0 = h - bounds_height();
    cables.setBounds(x0, y0, bounds_width(), bounds_height());
    const int pedalTop = y0 + pedal_v_margin();

    CableRenderer renderer(bounds_width(), bounds_height(), static_cast<float>(cable_width()), true);
    renderer.cable(pedal_v_margin() + pedal_top_to_cable());
    runs = renderer.getRuns();
    cables.drawable(renderer.finish());

    Centers next;
    const int start = x0 + cable_pedal_h_margin();
    int x = start;
    if (preCount > 0) {
        const int run = layoutEffectChain(0, preCount, x, pedalTop);
        next.pre = start + run / 2;
        x = start + run;
    }

    // At 810 x 266 with one pre-effect, x goes from 36 to 116 and then to 148 here, so the
    // amplifier's centre is 148 + 159 = 307.
    x += effect_amp_h_margin();
    effects[*ampIndex]->setBounds(x, 0, amp_width(), amp_height());
    next.amp = x + amp_width() / 2;
    x += amp_width() + effect_amp_h_margin();

    if (postCount > 0) {
        const int run = layoutEffectChain(*ampIndex + 1, effects.size(), x, pedalTop);
        next.post = x + run / 2;
    }

    // Stored before the emission, because SignalChainOverview's handler reads getCenters() and
    // ignores the argument.
    centers = next;
    centersChanged(centers);
}

} // namespace qoru::vael::ui
