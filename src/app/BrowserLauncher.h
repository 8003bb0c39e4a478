// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::ui {

// Opens a web page in the desktop's default browser: how the account model shows the sign-in page.
// The editor uses XdgOpenLauncher; tests put in a launcher of their own that records the pages and
// plays the browser's part.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;

    // Hands `url` to the browser and returns at once, without waiting for the page. False when the
    // browser could not be started. Message thread.
    virtual bool open(const std::string& url) = 0;
};

} // namespace qoru::vael::ui
