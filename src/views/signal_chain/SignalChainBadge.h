// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/controls/BorderedLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The section label over a signal-chain strip ("PRE FX", "AMP", "POST FX"): white brand text in a
// thin grey frame. A click on it is the owner's (TalsenComponent::clicked). Message thread only.
class SignalChainBadge : public BorderedLabel {
public:
    explicit SignalChainBadge(const juce::String& text);
    ~SignalChainBadge() override;
};

} // namespace qoru::vael::ui
