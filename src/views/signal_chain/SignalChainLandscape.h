// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Signal.h"
#include "views/signal_chain/SignalChainComponent.h"

namespace qoru::vael::ui {

// The signal-chain strip of the main overview: one row in a design box of 810 x 266 points that
// scales with the strip and sits at its bottom right. Pre-effect pedals from the left, the
// amplifier at the top of the strip, post-effect pedals after it, one cable through all of them.
// After every layout it reports the x of each section's centre. Message thread only.
class SignalChainLandscape : public SignalChainComponent {
public:
    // Section centres in strip coordinates; 0 for a section without pedals.
    struct Centers {
        int pre = 0;
        int amp = 0;
        int post = 0;

        friend bool operator==(const Centers&, const Centers&) = default;
    };

    SignalChainLandscape(
        SignalChain& signalChain, const ZELTExtensionManager& zelt, const Resources& resources);
    ~SignalChainLandscape() override;

    // At the end of every layout.
    Signal<void(const Centers&)> centersChanged;

    // Design metrics at the current scale, truncated toward zero.
    int bounds_width() const { return scaled(810.0f); }
    int bounds_height() const { return scaled(266.0f); }
    int pedal_v_margin() const { return scaled(68.0f); }
    int cable_width() const { return scaled(6.0f); }
    int pedal_top_to_cable() const { return scaled(73.0f); }
    int cable_pedal_h_margin() const { return scaled(36.0f); }
    int effect_amp_h_margin() const { return scaled(32.0f); }
    int amp_width() const { return scaled(318.0f); }
    int amp_height() const { return scaled(266.0f); }
    int inter_effect_h_margin() const { return scaled(16.0f); }
    int pedal_width() const { return scaled(80.0f); }
    int pedal_height() const { return scaled(130.0f); }

    // scale = min(width / 810, height / 266) of the strip's size now.
    void updateScaleFactor();
    // Places the pedals [first, last) from x rightwards at y; the run's width without the
    // trailing gap (0 for none).
    int layoutEffectChain(std::size_t first, std::size_t last, int x, int y);

    const Centers& getCenters() const { return centers; }
    float getScaleFactor() const { return scale; }

protected:
    void performLayout() override;

private:
    int scaled(float k) const { return static_cast<int>(k * scale); }

    Centers centers;
    float scale = 1.0f;
};

} // namespace qoru::vael::ui
