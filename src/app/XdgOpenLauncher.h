// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/BrowserLauncher.h"

#include <memory>
#include <vector>

namespace juce {
class ChildProcess;
}

namespace qoru::vael::ui {

// The desktop's default browser through `xdg-open`, found by name on PATH (so a test rig can put its
// own stand-in first). The page is handed over as one argument of the program, never through a
// shell, so nothing in a URL (quotes, `$(...)`, `;`) can change what runs.
//
// open() starts `xdg-open <url>` and returns at once; it fails when the URL is not an http or https
// address (nothing else is handed to the desktop), when no `xdg-open` is on PATH or when the process
// cannot be started. Programs that have ended are reaped at the next open() and when the
// launcher goes; one still running then is left to itself. Message thread.
class XdgOpenLauncher final : public BrowserLauncher {
public:
    XdgOpenLauncher();
    ~XdgOpenLauncher() override;

    XdgOpenLauncher(const XdgOpenLauncher&) = delete;
    XdgOpenLauncher& operator=(const XdgOpenLauncher&) = delete;

    bool open(const std::string& url) override;

    // The program name looked up on PATH.
    static constexpr const char* program = "xdg-open";

private:
    void reapEnded();

    std::vector<std::unique_ptr<juce::ChildProcess>> started_;
};

} // namespace qoru::vael::ui
