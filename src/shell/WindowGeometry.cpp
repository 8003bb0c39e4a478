// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowGeometry.h"

#include <algorithm>

namespace qoru::vael::ui::window_geometry {

juce::Rectangle<int> initial_size(juce::Rectangle<int> userArea, Frame frame)
{
    const int width = std::clamp(userArea.getWidth() - frame.left - frame.right, minimumWidth, initialMaximumWidth);
    const int height
        = std::clamp(userArea.getHeight() - frame.top - frame.bottom, minimumHeight, initialMaximumHeight);
    return { 0, 0, width, height };
}

namespace {

    // The client area's start along one axis: its frame centred in [areaStart, areaEnd), and a
    // frame that does not fit starting at areaStart.
    int centred_start(int areaStart, int areaEnd, int before, int size, int after)
    {
        const int outer = before + size + after;
        const int frameStart = areaStart + (areaEnd - areaStart - outer) / 2;
        const int lowest = areaStart + before;
        const int highest = std::max(lowest, areaEnd - after - size);
        return std::clamp(frameStart + before, lowest, highest);
    }

} // namespace

juce::Rectangle<int> centred(juce::Rectangle<int> userArea, Frame frame, int width, int height)
{
    return { centred_start(userArea.getX(), userArea.getRight(), frame.left, width, frame.right),
        centred_start(userArea.getY(), userArea.getBottom(), frame.top, height, frame.bottom), width, height };
}

} // namespace qoru::vael::ui::window_geometry
