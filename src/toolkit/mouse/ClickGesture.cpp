// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/mouse/ClickGesture.h"

namespace qoru::vael::ui {

namespace {

bool onlyLeftButton(const juce::MouseEvent& event)
{
    return event.mods.getRawFlags() == juce::ModifierKeys::leftButtonModifier;
}

bool releasedOn(const juce::MouseEvent& event)
{
    juce::Component* pressed = event.eventComponent;
    if (pressed == nullptr)
        return true;
    // The component's own area and hit test; a headless component (no window) is handled the
    // same as one on screen.
    const juce::Point<int> at = event.getPosition();
    return pressed->isEnabled() && pressed->getLocalBounds().contains(at) && pressed->hitTest(at.x, at.y);
}

} // namespace

void ClickGesture::mouseDown(const juce::MouseEvent& event)
{
    if (!onlyLeftButton(event))
        return;
    pending_ = true;
    mouseDownTime_ = event.mouseDownTime;
}

void ClickGesture::mouseUp(const juce::MouseEvent& event)
{
    if (!pending_ || event.mouseDownTime != mouseDownTime_)
        return;
    pending_ = false;
    if (onlyLeftButton(event) && releasedOn(event))
        onClick();
}

} // namespace qoru::vael::ui
