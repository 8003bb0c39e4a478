// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Screenshot.h"

#include <optional>
#include <string>

namespace qoru::e2e {

/// What a window manager shows of a window and does with it, read from the X server of `display`
/// (":<number>") itself. Each call opens a connection of its own; each throws std::runtime_error
/// when the server cannot be reached.

/// The thicknesses a window manager's frame adds around a window's client area (_NET_FRAME_EXTENTS).
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

/// The window's client area on the screen: its position relative to the root window and its size.
Area client_area(const std::string& display, unsigned long window);

/// The window's frame extents as its window manager announced them; nothing before it has, or
/// without a window manager.
std::optional<FrameExtents> frame_extents(const std::string& display, unsigned long window);

/// The window and its frame together.
Area framed_area(const std::string& display, unsigned long window);

/// Where the close button of the window's title bar is, in screen pixels: the last button at the right
/// end of the frame's top, as the packaged Openbox theme puts it. Precondition: frame_extents() has
/// a value.
Point title_bar_close(const std::string& display, unsigned long window);

/// Whether the keyboard focus of the server is in `window` (the window itself or one of its
/// children, where a program may keep its focus).
bool has_keyboard_focus(const std::string& display, unsigned long window);

/// Whether a window manager that follows the desktop conventions manages the screen
/// (_NET_SUPPORTING_WM_CHECK on the root window, naming a window that exists).
bool window_manager_running(const std::string& display);

} // namespace qoru::e2e
