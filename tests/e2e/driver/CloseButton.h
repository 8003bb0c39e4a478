// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::e2e {

/// Makes the atoms of the close request known to the X server of `display`. Programs that look them
/// up only if they exist (JUCE) must start after this, or they never recognise the request: without a
/// window manager nobody else creates them. Throws std::runtime_error when the server cannot be
/// reached.
void define_close_request(const std::string& display);

/// Sends the window what a window manager sends when its close button is clicked (WM_DELETE_WINDOW),
/// on the X server of `display`. Throws std::runtime_error when the server cannot be reached.
void press_close_button(const std::string& display, unsigned long window);

} // namespace qoru::e2e
