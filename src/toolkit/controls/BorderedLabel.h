// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"
#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// A label inside a base component with a one-point border on every side (badges over the signal
// chain, popup menu rows). The inner label is centred, default font 14, in the dialog header text
// colour; change its colour through `textColour`, the rest through label(). Message thread only.
class BorderedLabel : public TalsenComponent {
public:
    BorderedLabel();
    ~BorderedLabel() override;

    // Transparent black at start (it does not report the inner label's first colour); every
    // change recolours the text.
    Property<juce::Colour> textColour;

    juce::Label& label() { return label_; }

private:
    juce::Label label_;
};

} // namespace qoru::vael::ui
