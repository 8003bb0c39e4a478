// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/property/Property.h"
#include "toolkit/signal/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// Which main view the window shows, and the arrow keys the bank list hands on to the preset list.
// No behaviour of its own: the navigation bars, the header bar and the root component set `view` and
// follow it, the root's swappable content is keyed by it, the command states read it. Message thread.
class Navigation {
public:
    enum class View {
        overview = 0, // the signal-chain overview with the bank and preset lists
        effectDetail = 1, // the effect detail view with the signal-chain sidebar
        settings = 2, // the settings panel
    };

    // Emits only on a change. Starts at overview.
    Property<View> view { View::overview };

    // The bank list emits the up-arrow and down-arrow keys here (and reports them handled); the preset
    // list takes the focus and handles each as if it had been pressed on itself.
    Signal<void(const juce::KeyPress&)> listKeyPressed;
};

} // namespace qoru::vael::ui
