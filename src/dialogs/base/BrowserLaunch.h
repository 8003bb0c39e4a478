// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

namespace qoru::vael::ui {

// Opens a web page in the desktop's default browser and returns at once. The address goes to
// `xdg-open` (looked up on PATH) as its one argument, with no shell in between, so no character of
// it can change the command; only http and https addresses are opened, anything else is logged
// and dropped. The launcher's exit is collected in the background and its result ignored.
// Any thread.
void launch_in_browser(const juce::URL& url);

} // namespace qoru::vael::ui
