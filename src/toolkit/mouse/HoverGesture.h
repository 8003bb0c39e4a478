// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// `hovered` is true between mouse enter and mouse exit. Registered with the events of nested
// children, moving onto a child reports an exit followed by an enter. Message thread only.
class HoverGesture : public juce::MouseListener {
public:
    Property<bool> hovered;

    void mouseEnter(const juce::MouseEvent&) override { hovered.set(true); }
    void mouseExit(const juce::MouseEvent&) override { hovered.set(false); }
};

} // namespace qoru::vael::ui
