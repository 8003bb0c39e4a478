// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Process.h"
#include "driver/Screenshot.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qoru::e2e {

class Window;

/// A private X server (Xvfb) on a display number it picks itself, by default without a window manager:
/// windows appear where their programs put them and keep no decorations. With `windowManager` the
/// packaged Openbox manages it, with its packaged settings: title bars and frames, size limits, focus
/// and stacking as on a desktop. Programs reach it through environment(); input goes in through the
/// XTEST extension (xdotool), pictures come out through ImageMagick's import. The destructor stops the
/// window manager and the server.
///
/// Needs the Debian packages xvfb, xdotool and imagemagick, and openbox for `windowManager`
/// (scripts/install-deps).
class XServer {
public:
    struct Options {
        int width = 1600;
        int height = 1000;
        /// The server's own log goes to "<logDirectory>/xvfb.out" and ".err", the window manager's to
        /// "openbox.out" and ".err".
        std::filesystem::path logDirectory;
        bool windowManager = false;
    };

    /// Starts the server and waits until it takes connections (at most 20 s); throws
    /// std::runtime_error when it cannot.
    explicit XServer(Options options);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// ":<number>".
    const std::string& display() const { return display_; }
    /// DISPLAY for the programs shown on this server.
    Environment environment() const { return { { "DISPLAY", display_ } }; }

    /// Runs xdotool with these arguments on this display; throws std::runtime_error naming the
    /// arguments when it fails.
    std::string xdotool(const std::vector<std::string>& arguments) const;

    /// The visible top-level windows of the process `pid`, and those whose title matches the regular
    /// expression `title`.
    std::vector<unsigned long> windowsOf(pid_t pid) const;
    std::vector<unsigned long> windowsNamed(const std::string& title) const;
    /// Waits at most `timeout` for a visible window of `pid` (or with that title) of at least 2 x 2
    /// pixels; the first one found.
    std::optional<Window> waitForWindow(pid_t pid, std::chrono::milliseconds timeout) const;
    std::optional<Window> waitForWindowNamed(
        const std::string& title, std::chrono::milliseconds timeout) const;

    /// The whole screen.
    Screenshot capture() const;
    /// One window's contents (its own area, also where another window covers it).
    Screenshot captureWindow(unsigned long window) const;

    /// The display's pointer position.
    Point pointer() const;

    static std::vector<std::string> missingTools();
    /// What `windowManager` needs besides.
    static std::vector<std::string> missingWindowManager();

private:
    Screenshot import(const std::string& window) const;

    std::unique_ptr<Program> server_;
    std::unique_ptr<Program> windowManager_;
    std::string display_;
};

} // namespace qoru::e2e
