// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Every press and every release, of any button, as a signal without arguments.
// Message thread only.
class RawMouseEvents : public juce::MouseListener {
public:
    Signal<void()> onMouseDown;
    Signal<void()> onMouseUp;

    void mouseDown(const juce::MouseEvent&) override { onMouseDown(); }
    void mouseUp(const juce::MouseEvent&) override { onMouseUp(); }
};

} // namespace qoru::vael::ui
