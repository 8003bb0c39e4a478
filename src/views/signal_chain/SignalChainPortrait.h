// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "views/signal_chain/SignalChainComponent.h"

namespace qoru::vael::ui {

class CableRenderer;

// The signal-chain strip of the detail view's sidebar: a column 200 points wide, top to bottom,
// pedals (44 x 71) in rows of two, the amplifier (160 x 134) between the sections, one cable
// winding through the rows. Pedals are built in sidebar mode (a tooltip names each unit). It keeps
// the vertical centre of each section for the sidebar's badges. Message thread only.
class SignalChainPortrait : public SignalChainComponent {
public:
    SignalChainPortrait(
        SignalChain& signalChain, const ZELTExtensionManager& zelt, const Resources& resources);
    ~SignalChainPortrait() override;

    bool isSidebarView() const override { return true; }

    // Places the pedals [first, last) in rows of two from `top` and adds their cable runs; the
    // last row's y (`top` for none).
    int layoutEffectChain(std::size_t first, std::size_t last, int top, CableRenderer& renderer);

    // Centres of the last layout, in strip coordinates; 0 for a section without pedals.
    int getPreVerticalCenter() const { return preVerticalCenter; }
    int getAmpVerticalCenter() const { return ampVerticalCenter; }
    int getPostVerticalCenter() const { return postVerticalCenter; }

protected:
    void performLayout() override;

private:
    int preVerticalCenter = 0;
    int ampVerticalCenter = 0;
    int postVerticalCenter = 0;
};

} // namespace qoru::vael::ui
