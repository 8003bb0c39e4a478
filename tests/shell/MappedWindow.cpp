// SPDX-License-Identifier: GPL-3.0-or-later
// The framework's X window system (its display), with Xlib's declarations: before the framework's
// header is first read.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "MappedWindow.h"

namespace qoru::vael::ui::testing {

bool mapped_on_server(juce::Component& component)
{
    auto* peer = component.getPeer();
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (peer == nullptr || display == nullptr)
        return false;
    XLockDisplay(display);
    // A round trip: the answer follows every request the framework has buffered before it.
    XWindowAttributes attributes {};
    const bool known = XGetWindowAttributes(display, (::Window)peer->getNativeHandle(), &attributes) != 0;
    XUnlockDisplay(display);
    return known && attributes.map_state != IsUnmapped;
}

} // namespace qoru::vael::ui::testing
