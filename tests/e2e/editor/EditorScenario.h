// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "driver/RigSession.h"
#include "driver/Screenshot.h"
#include "driver/Wait.h"
#include "driver/Window.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qoru::e2e {

/// How a scenario starts the simulated editor.
struct EditorStart {
    /// Values of --plug at start, e.g. "a,vx50,bank=factory".
    std::vector<std::string> plugs;
    /// The end-user agreement was agreed to on an earlier start (the scenario sees the main window at
    /// once); false: this is the first start and the agreement window comes first.
    bool agreed = true;
    /// The firmware image the editor carries for every model (written to a file in the sandbox and
    /// given with --firmware-file); empty: none, as in the editor itself.
    std::vector<std::uint8_t> firmwareImage;
    /// The packaged window manager manages the screen (XServer::Options::windowManager).
    bool windowManager = false;
    /// Words in front of the editor's command (BusyCore::launcher()).
    std::vector<std::string> launcher;
};

/// A scenario of the whole editor: the simulated editor (vael-sim-editor) in a RigSession, the main
/// window found and its picture taken at each step. Pictures are the window's own area of the screen
/// (dialogs and menus of the editor are drawn inside it or over it), saved whole-screen into the test's
/// output folder.
class EditorScenario : public ::testing::Test {
protected:
    static constexpr char editorTitle[] = "Talsen Vael VX Desktop";

    void TearDown() override;

    /// Starts the editor; with `agreed`, also waits for the main window (see waitForMainWindow).
    void start(EditorStart options);
    RigSession& session() { return *session_; }
    RigControl& rig() { return session_->rig(); }
    /// The main window; precondition: waitForMainWindow() found it.
    Window& window() { return session_->window(); }

    /// Waits for the main window (the editor's title at its start size, 1440 x 880 on the test's screen),
    /// for its splash screen to go and for its first paint, and drives it from then on.
    void waitForMainWindow();

    /// The window's part of the screen now, kept as the picture of `step`.
    Screenshot look(const std::string& step);
    /// Waits until the amplifier `id` is synchronised (layout::synchronised), its "Connected" message
    /// has closed by itself and the window shows its current preset's chain.
    void waitUntilConnected(const std::string& id);
    /// Waits until the amplifier `id` is synchronised and its "Connected" message has closed.
    void waitUntilSynchronised(const std::string& id);
    /// The window's picture once it has stopped changing (dialogs fade in and out), kept as the picture
    /// of `step`; after 5 s the last one.
    Screenshot settled(const std::string& step);
    /// Clicks into the text field at `field` and replaces its text with `text`.
    void typeInto(Point field, const std::string& text);
    /// Opens the popup menu of the button at `button` and clicks its item at `item`. The menu takes no
    /// click in its first moments (the framework guards against the opening click's release), so the
    /// click is made again while the menu still stands, at most three times; whether it went.
    bool chooseFromMenu(Point button, Point item, const std::string& step);
    /// The same for a menu of the menu bar at `menu`, which opens inside the window: the item is
    /// clicked once the picture shows the menu over the place of the item, and again while the menu
    /// still stands there, at most three times; whether it went.
    bool chooseFromMenuBar(Point menu, Point item, const std::string& step);
    /// Looks until `holds` accepts the window's picture or `timeout` passes, keeping the last picture as
    /// that of `step`; whether it held.
    bool waitToSee(const std::string& step, const std::function<bool(const Screenshot&)>& holds,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Waits until no dialog is open and none follows at once: the overlay stays away for longer than
    /// a fade. A dialog that replaces another, as a success message does a busy one, can leave the
    /// overlay light for a moment, and clicks in that moment go to the dialog that comes.
    bool waitForNoDialog(const std::string& step, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// The amplifier's own state, and a wait on it (the last state is kept for the failure message).
    nlohmann::json amp(const std::string& id, std::optional<int> slot = std::nullopt);
    bool waitForAmp(const std::string& id, const std::function<bool(const nlohmann::json&)>& holds,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Waits until the local cloud's state holds.
    bool waitForCloud(const std::function<bool(const nlohmann::json&)>& holds,
        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Whether the analytics service received the track event `name` (the editor reports what the user
    /// did and saw there); waits for it.
    bool waitForEvent(const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// The last state read by waitForAmp or waitForCloud, for failure messages.
    std::string last() const { return last_.dump(); }

    std::unique_ptr<RigSession> session_;
    nlohmann::json last_;
};

} // namespace qoru::e2e
