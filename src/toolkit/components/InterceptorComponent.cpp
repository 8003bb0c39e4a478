// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/components/InterceptorComponent.h"

namespace qoru::vael::ui {

// Passes presses and releases on to optional callbacks, testing each first because calling an
// empty std::function throws.
void InterceptorComponent::mouseDown(const juce::MouseEvent& event)
{
    if (onMouseDown)
        onMouseDown(event);
}

void InterceptorComponent::mouseUp(const juce::MouseEvent& event)
{
    if (onMouseUp)
        onMouseUp(event);
}

} // namespace qoru::vael::ui
