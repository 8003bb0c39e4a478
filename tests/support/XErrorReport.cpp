// SPDX-License-Identifier: GPL-3.0-or-later
// Kept apart from the test main: Xlib's macros (None, Bool, Status) clash with GoogleTest.
#include "XErrorReport.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <set>
#include <utility>

namespace {

int reportXError(Display* display, XErrorEvent* event)
{
    // Each kind once: a window manager's absence repeats the same few.
    static std::set<std::pair<int, int>> reported;
    if (!reported.insert({ event->error_code, event->request_code }).second)
        return 0;
    char text[128] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d)\n", text, static_cast<int>(event->request_code));
    return 0;
}

} // namespace

void vael_report_x_errors()
{
    XSetErrorHandler(reportXError);
}
