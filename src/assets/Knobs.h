// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assets/Layer.h"
#include "assets/LayoutJson.h"
#include "assets/SizeClass.h"

#include <string>

namespace qoru::vael::ui {

// The knob row of a module picture. `type` is the knob style, x and y the origin of the knob
// area in points (both 0: the views' standard knob area). The knob arrangements are not read
// here; the layout manager resolves them into the module's item layouts.
class Knobs : public Layer {
public:
    using Size = SizeClass;
    using Position = KnobLabelPosition;

    Size size = Size::medium;
    // Legend name (the printed scale behind each knob); empty for none.
    std::string legend;
    // Gap between neighbouring knobs, in points.
    float spacing = 0.0f;
    // False hides the knobs while the module is drawn in the signal-chain strip.
    bool showInSignalChain = true;
    juce::Colour labelColor = juce::Colours::white;
    Position labelPosition = Position::bottom;
    // Subtracted from the views' label height, in points.
    int labelInset = 0;

    void serialize(nlohmann::json& out) const override;
    void deserialize(const nlohmann::json& in) override;
};

} // namespace qoru::vael::ui
