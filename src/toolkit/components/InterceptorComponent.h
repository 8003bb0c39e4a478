// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/components/TalsenComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qoru::vael::ui {

// A base component that hands its own presses and releases to callbacks (each only when set);
// the base component's gestures still see them. Message thread only.
class InterceptorComponent : public TalsenComponent {
public:
    std::function<void(const juce::MouseEvent&)> onMouseUp;
    std::function<void(const juce::MouseEvent&)> onMouseDown;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
};

} // namespace qoru::vael::ui
