// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/CloseButton.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace qoru::e2e {

namespace {

// Talks to an X server over a connection that each call opens and closes itself, either to create
// the atoms of the close request or to send that request to a window. Both calls fail with an
// exception when the server cannot be opened.
Display* open(const std::string& display)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        throw std::runtime_error("cannot reach the X server " + display);
    return connection;
}

} // namespace

void define_close_request(const std::string& display)
{
    Display* connection = open(display);
    // False creates the atom when it does not exist yet; True would only look it up.
    XInternAtom(connection, "WM_PROTOCOLS", False);
    XInternAtom(connection, "WM_DELETE_WINDOW", False);
    XSync(connection, False);
    XCloseDisplay(connection);
}

void press_close_button(const std::string& display, unsigned long window)
{
    Display* connection = open(display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(connection, window, False, NoEventMask, &event);
    XFlush(connection);
    XCloseDisplay(connection);
}

} // namespace qoru::e2e
