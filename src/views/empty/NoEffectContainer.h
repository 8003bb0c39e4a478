// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/controls/DrawableButton.h"
#include "toolkit/layout/LinearLayout.h"
#include "toolkit/property/TemporaryBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace qoru::vael::ui {

class Resources;
class SignalChain;

// What takes the effect detail view's place when the focused node is an empty effect slot: the
// slot's category in capitals (as the detail view's header shows it), "No effect has been added."
// and an "Add Effect" button that asks the signal chain to choose a unit for that slot.
//
// It follows the focused node through every emission of SignalChain::active; an emission without a
// focused node, or with an id the preset lacks, leaves it as it was (the latter is logged). The
// button always acts on the last node it was set up with. The signal chain must outlive the
// container. Message thread only.
class NoEffectContainer : public TalsenComponent {
public:
    NoEffectContainer(SignalChain& signalChain, Resources& resources);
    ~NoEffectContainer() override;

    // Takes the header and the button's target from the focused node of the preset shown.
    void setupForFocusedNode();

    // The message and button block (420 x 121) centred; the header on baseline 63 from x 36.
    void resized() override;

    const juce::Label& categoryLabel() const noexcept { return categoryLabel_; }
    const juce::Label& message() const noexcept { return message_; }
    DrawableButton& addEffectButton() noexcept { return addEffect_; }

private:
    SignalChain& signalChain_;
    LinearLayout column_ { juce::FlexBox::Direction::column };
    LinearLayout buttonRow_ { juce::FlexBox::Direction::row };
    juce::Label categoryLabel_;
    juce::Label message_;
    DrawableButton addEffect_;
    TemporaryBinding followActive_;
};

} // namespace qoru::vael::ui
