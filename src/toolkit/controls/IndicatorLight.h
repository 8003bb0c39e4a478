// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"
#include "toolkit/property/ToggleProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// A filled circle at the top-left corner, as wide as the smaller side: green while `connected`,
// grey otherwise. Message thread only.
class IndicatorLight : public juce::Component {
public:
    IndicatorLight();
    ~IndicatorLight() override;

    // False at start; owners set it.
    Property<bool> connected;

    void paint(juce::Graphics& g) override;

private:
    ToggleProperty<juce::Colour> colour_;
};

} // namespace qoru::vael::ui
