// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/Artifacts.h"
#include "driver/Process.h"
#include "driver/RigControl.h"
#include "driver/Sandbox.h"
#include "driver/Window.h"
#include "driver/XServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qoru::e2e {

/// One run of a program built with the simulated rig (the simulated editor, the rig's demo, the probe
/// window) the way every end-to-end scenario needs it: a fresh sandbox home, optionally a private X
/// server and a session bus with a keyring, the program started with "--rig-dir" in the sandbox and
/// the given "--plug" options, the rig's control socket connected, and a folder in the build tree for
/// its logs and the screenshot of each step (test_output_directory()).
///
/// Construct it inside a GoogleTest test (the output folder is named after it). Every wait has a
/// deadline and, with a display, wakes the program's window at each look (Window::wake), so input the
/// program has not handled yet cannot wait unseen; every failure to start throws std::runtime_error
/// with the program's output.
class RigSession {
public:
    struct Options {
        std::filesystem::path program;
        /// Values of --plug, e.g. "a,vx50,bank=factory".
        std::vector<std::string> plugs;
        /// Further arguments after the rig's own.
        std::vector<std::string> arguments;
        /// Words in front of the program's command (BusyCore::launcher()).
        std::vector<std::string> launcher;
        /// Start an X server and wait for the program's first window.
        bool display = true;
        /// With a window manager on that server (XServer::Options::windowManager).
        bool windowManager = false;
        /// Start a session bus with an unlocked keyring (the editor keeps its sign-in there).
        bool keyring = true;
        Environment environment;
        /// Runs once the sandbox exists, before the program starts (files the program should find,
        /// such as its preferences); returns arguments to add after `arguments`.
        std::function<std::vector<std::string>(const Sandbox&)> prepare;
        std::chrono::milliseconds startTimeout = std::chrono::seconds(30);
        int screenWidth = 1600;
        int screenHeight = 1000;
    };

    explicit RigSession(Options options);
    /// Stops the program (SIGTERM, then SIGKILL after 5 s), then the bus and the server.
    ~RigSession();
    RigSession(const RigSession&) = delete;
    RigSession& operator=(const RigSession&) = delete;

    Program& program() { return *program_; }
    RigControl& rig() { return *rig_; }
    const Sandbox& sandbox() const { return sandbox_; }
    /// Throws when the session has no display.
    XServer& display();
    /// The program's first window, or the one adopt() made it. Throws when the session has no display.
    Window& window();
    /// Makes `window` the session's window (the one woken at each look and returned by window()); for a
    /// program whose first window is not the one the test drives (a start-up window before the main
    /// one). The window it replaces is no longer woken.
    Window& adopt(Window window);
    const std::filesystem::path& output() const { return output_; }
    std::filesystem::path rigFolder() const { return sandbox_.root() / "rig"; }

    /// The whole screen, saved as the next step's picture; the picture.
    Screenshot shot(const std::string& step);
    /// Saves `picture` as the next step's picture; its path.
    std::filesystem::path keep(const Screenshot& picture, const std::string& step);
    /// Captures the screen until `holds` accepts it or `timeout` passes, saving the last capture as the
    /// next step's picture; whether it held.
    bool waitForScreen(const std::string& step, const std::function<bool(const Screenshot&)>& holds,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// Waits until the program's standard output holds `needle`.
    bool waitForOutput(
        const std::string& needle, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// The amplifier's own state (the rig's "state" answer).
    nlohmann::json amp(const std::string& id, std::optional<int> slot = std::nullopt);
    /// Waits until `holds` accepts the amplifier's state; the last state is in `last` when given.
    bool waitForAmp(const std::string& id, const std::function<bool(const nlohmann::json&)>& holds,
        std::chrono::milliseconds timeout = std::chrono::seconds(10), nlohmann::json* last = nullptr);
    /// Waits until `holds` accepts the cloud's state.
    bool waitForCloud(const std::function<bool(const nlohmann::json&)>& holds,
        std::chrono::milliseconds timeout = std::chrono::seconds(10), nlohmann::json* last = nullptr);

    /// The program's output and the session's logs, for a failure message.
    std::string tail() const { return program_->tail(); }

private:
    /// `holds`, after waking the window.
    template <typename Holds> auto awake(Holds holds)
    {
        return [this, holds](const auto&... seen) {
            if (window_)
                window_->wake();
            return holds(seen...);
        };
    }

    std::filesystem::path output_;
    Sandbox sandbox_;
    StepShots shots_;
    std::unique_ptr<XServer> display_;
    std::unique_ptr<SessionBus> bus_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<RigControl> rig_;
    std::optional<Window> window_;
};

} // namespace qoru::e2e
