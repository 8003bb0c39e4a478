// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/WindowGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qoru::vael::ui {

// The size limits of a window with the native title bar, as one constrainer for the window's own
// resizing (its corner) and for the window manager, both of the client area.
//
// The framework hands a constrainer's limits to the window manager less the thickness of the native
// frame, as if they were of the frame's outside, while the window manager applies them to the client
// area: so a window could be made smaller than its minimum by the frame's thickness. The limits this
// constrainer shows (getMinimumWidth and the others, which the framework reads for the window
// manager) carry the frame it was last told of, and its own checks keep to the client-area limits.
// Message thread only.
class ClientAreaLimits : public juce::ComponentBoundsConstrainer {
public:
    // Minimum and maximum client-area sizes.
    ClientAreaLimits(int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight);

    // The frame's thicknesses that the window's peer knows now; the shown limits follow them.
    void frameIs(window_geometry::Frame frame);

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
        const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
        bool isStretchingBottom, bool isStretchingRight) override;

private:
    juce::ComponentBoundsConstrainer client_;
};

} // namespace qoru::vael::ui
