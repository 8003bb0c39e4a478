// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/mouse/ContextMenuGesture.h"

namespace qoru::vael::ui {

void ContextMenuGesture::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isRightButtonDown() && !event.mods.isCtrlDown())
        return;
    // An event always names its component; without one the position is the only one there is.
    onContextMenu(event.eventComponent != nullptr ? event.getScreenPosition() : event.getPosition());
}

} // namespace qoru::vael::ui
