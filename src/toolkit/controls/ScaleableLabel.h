// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// A label whose font grows and shrinks with its height: it keeps an intrinsic font and the bounds
// that font was chosen for, and every layout derives its font from them afresh (so repeated
// resizing never drifts). Knob titles and module printing use it.
//
// Starts with an empty text, centred, without a border, in white. Message thread only.
class ScaleableLabel : public juce::Label {
public:
    ScaleableLabel();
    ~ScaleableLabel() override;

    // Stores both and lays the label out at once.
    void setIntrinsicSize(juce::Font font, juce::Rectangle<int> bounds);

    // Font = intrinsic font scaled by height / intrinsic height, then the label's own layout.
    // Until bounds with a height are given the intrinsic font is used unscaled.
    void resized() override;

private:
    juce::Font intrinsicFont_;
    juce::Rectangle<int> intrinsicBounds_;
};

} // namespace qoru::vael::ui
