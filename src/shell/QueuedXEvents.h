// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WatchedDescriptor.h"

#include <memory>

namespace qoru::vael::ui {

// Makes sure that every event the X server sends the editor is handled, also one that arrives while
// the framework is busy with another X call.
//
// The framework's Linux loop handles X events only when the connection's socket turns readable. Xlib
// reads the socket on every call that waits for a reply (an XSync, a query of the pointer, the check
// for finished paints the repaint timer makes), and the events that came along then wait in Xlib's
// queue, with nothing left on the socket to wake the loop. They are handled only when the next event
// arrives, which may be never: a close request sent while the splash screen was painted could be
// lost for good, and parts of the window the splash uncovered stayed unpainted until the pointer
// moved over them.
//
// While an instance lives, Xlib tells it (through its per-event conversion hook, which runs whatever
// call read the event) each time an event enters the queue; the instance then has the framework's
// own X handler run once more from the message loop, which empties the queue. Without an X display
// (no DISPLAY) it does nothing.
//
// One instance per process at a time, created and destroyed on the message thread after the framework
// has opened its display and before it closes it (the application's initialise and shutdown).
class QueuedXEvents {
public:
    QueuedXEvents();
    ~QueuedXEvents();

    QueuedXEvents(const QueuedXEvents&) = delete;
    QueuedXEvents& operator=(const QueuedXEvents&) = delete;

    // Whether the watch runs (an X display exists and the hooks are in place).
    bool watching() const { return wakeFd_ >= 0; }

private:
    void handleWake();

    int wakeFd_ = -1;
    std::unique_ptr<WatchedDescriptor> watch_;
};

} // namespace qoru::vael::ui
