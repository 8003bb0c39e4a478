// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/BorderedLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The section label over a signal-chain strip ("PRE FX", "AMP", "POST FX"): white brand text in a
// thin grey frame, centred with room to the frame on every side (set smaller where the frame is
// too narrow for that). A click on it is the owner's (TalsenComponent::clicked). Message thread only.
class SignalChainBadge : public BorderedLabel {
public:
    explicit SignalChainBadge(const juce::String& text);
    ~SignalChainBadge() override;

    void resized() override;
};

} // namespace qoru::vael::ui
