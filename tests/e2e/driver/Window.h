// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Screenshot.h"

#include <string>
#include <vector>

namespace qoru::e2e {

class XServer;

/// One top-level window on an XServer, driven as a user would: every position is in the window's own
/// pixels (0, 0 is its top-left corner), and every action goes through the X server's input (XTEST),
/// so the program sees real pointer and key events, with the pointer moved there first. Every action
/// ends with two wake-ups of the window (see wake()). Throws std::runtime_error when xdotool fails.
/// The server must outlive it.
class Window {
public:
    Window(const XServer& server, unsigned long id);

    unsigned long id() const { return id_; }
    /// Position on the screen and size of its client area (inside a window manager's frame), as the X
    /// server has them now.
    Area geometry() const;
    std::string title() const;

    void moveMouse(Point at) const;
    void click(Point at, int button = 1) const;
    void doubleClick(Point at) const;
    /// Press at `from`, move in `steps` even steps to `to`, release there.
    void drag(Point from, Point to, int steps = 12) const;
    /// Press at `from`, move through `path` in turn and release at its last point.
    void dragThrough(Point from, const std::vector<Point>& path) const;
    /// Turns the wheel at `at`: positive clicks scroll down, negative up.
    void scroll(Point at, int clicks) const;
    /// Types the text as key presses into the window that has the keyboard focus.
    void type(const std::string& text) const;
    /// Presses keys by X key name, each a combination such as "ctrl+z", "Return", "shift+Tab".
    void key(const std::vector<std::string>& keys) const;
    /// Gives the window the keyboard focus.
    void focus() const;
    /// Changes a property of the window that no program reads (WM_WINDOW_ROLE), so the program gets an
    /// event: JUCE's X11 loop handles X events only when one arrives, and input that another X call
    /// pulled into Xlib's queue would otherwise wait there. Waits that watch the program call it.
    void wake() const;

    /// The window's contents now.
    Screenshot capture() const;

private:
    std::vector<std::string> moveTo(Point at) const;
    /// `command` followed by two wake-ups 30 ms apart.
    std::vector<std::string> withWake(std::vector<std::string> command) const;

    const XServer& server_;
    unsigned long id_;
};

} // namespace qoru::e2e
