// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ClientAreaLimits.h"

namespace qoru::vael::ui {

namespace {

// As the framework's windows keep themselves on the screen: a title bar's worth at the top, some
// of each side.
void keep_on_screen(juce::ComponentBoundsConstrainer& constrainer)
{
    constrainer.setMinimumOnscreenAmounts(0x10000, 16, 24, 16);
}

} // namespace

ClientAreaLimits::ClientAreaLimits(int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight)
{
    client_.setSizeLimits(minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    keep_on_screen(client_);
    keep_on_screen(*this);
    frameIs({});
}

void ClientAreaLimits::frameIs(window_geometry::Frame frame)
{
    const int across = frame.left + frame.right;
    const int down = frame.top + frame.bottom;
    setSizeLimits(client_.getMinimumWidth() + across, client_.getMinimumHeight() + down,
        client_.getMaximumWidth() + across, client_.getMaximumHeight() + down);
}

void ClientAreaLimits::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
    const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom,
    bool isStretchingRight)
{
    client_.checkBounds(
        bounds, previous, limits, isStretchingTop, isStretchingLeft, isStretchingBottom, isStretchingRight);
}

} // namespace qoru::vael::ui
