// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// A press with the right button or with ctrl held asks for a context menu at the mouse position
// (screen coordinates). Other presses are ignored. Message thread only.
class ContextMenuGesture : public juce::MouseListener {
public:
    Signal<void(juce::Point<int> screenPosition)> onContextMenu;

    void mouseDown(const juce::MouseEvent& event) override;
};

} // namespace qoru::vael::ui
