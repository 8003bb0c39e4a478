// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorScenario.h"

#include "editor/EditorLayout.h"

#include "driver/CloseButton.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace qoru::e2e {

namespace {

// The editor keeps its preferences here (XDG_CONFIG_HOME/TalsenVael); the consent key records the
// release that was agreed to.
void agree_beforehand(const Sandbox& sandbox)
{
    const auto folder = sandbox.folder("config") / "TalsenVael";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "preferences.json") << "{ \"endUserAgreementAccepted\": \"1.5.0\" }\n";
}

bool has_event(const nlohmann::json& cloud, const std::string& name)
{
    for (const auto& event : cloud.value("analyticsEvents", nlohmann::json::array()))
        if (event == name)
            return true;
    return false;
}

} // namespace

void EditorScenario::TearDown()
{
    // Every scenario ends as a user ends the editor, with the window's close, and the editor must end
    // by itself and cleanly (in the sanitizer builds the leak check runs at its end).
    if (session_ && !HasFailure() && session_->program().running()) {
        try {
            press_close_button(session_->display().display(), window().id());
            const auto status = session_->program().waitForExit(60s);
            EXPECT_TRUE(status.has_value()) << "the editor did not end after the window's close";
            if (status) {
                EXPECT_EQ(*status, 0) << "the editor did not end cleanly";
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << "could not close the editor: " << error.what();
        }
    }
    if (HasFailure() && session_)
        std::cerr << "--- editor output\n" << session_->tail();
    session_.reset();
}

void EditorScenario::start(EditorStart options)
{
    if (const auto missing = XServer::missingTools(); !missing.empty())
        GTEST_SKIP() << "missing " << missing.front();
    if (const auto missing = SessionBus::missingTools(); !missing.empty())
        GTEST_SKIP() << "missing " << missing.front();
    if (const auto missing = XServer::missingWindowManager(); options.windowManager && !missing.empty())
        GTEST_SKIP() << "missing " << missing.front();
    RigSession::Options session;
    session.program = VAEL_SIM_EDITOR_PATH;
    session.windowManager = options.windowManager;
    session.launcher = options.launcher;
    session.plugs = std::move(options.plugs);
    session.prepare = [&options](const Sandbox& sandbox) {
        if (options.agreed)
            agree_beforehand(sandbox);
        if (options.firmwareImage.empty())
            return std::vector<std::string> {};
        const auto file = sandbox.root() / "firmware.bin";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(options.firmwareImage.data()),
                static_cast<std::streamsize>(options.firmwareImage.size()));
        return std::vector<std::string> { "--firmware-file", file.string() };
    };
    session_ = std::make_unique<RigSession>(std::move(session));
    if (options.agreed)
        waitForMainWindow();
}

void EditorScenario::waitForMainWindow()
{
    auto& display = session_->display();
    std::optional<Window> found;
    ASSERT_TRUE(wait_until(
        [&] {
            // The editor's own windows only (a window manager may show the title in windows of its own).
            for (unsigned long id : display.windowsOf(session_->program().pid())) {
                try {
                    Window candidate(display, id);
                    if (candidate.geometry().width >= 1280 && candidate.title() == editorTitle) {
                        found.emplace(candidate);
                        return true;
                    }
                } catch (const std::exception&) {
                    // gone between the search and the look
                }
            }
            return false;
        },
        30s, 50ms))
        << "no main window\n"
        << session_->tail();
    session_->adopt(*found);
    // The splash screen, a window of its own, stands over the window for its first 3 seconds. It is
    // shown before the main window but may be mapped after it: wait until it has been seen (unless it
    // came and went before the main window was found), then until it has gone.
    const auto windows = [&] {
        window().wake();
        return display.windowsOf(session_->program().pid()).size();
    };
    wait_until([&] { return windows() > 1; }, 3s, 30ms);
    ASSERT_TRUE(wait_until([&] { return windows() == 1; }, 20s, 50ms)) << "the splash screen stays";
    // Painted: the empty screen's black is gone.
    ASSERT_TRUE(waitToSee("main-window", [](const Screenshot& view) {
        return view.shareNear({ 0, 0, view.width(), view.height() }, {}, 2) < 0.2;
    })) << "the main window is not painted";
}

Screenshot EditorScenario::look(const std::string& step)
{
    const Area area = window().geometry();
    return session_->shot(step).crop(area);
}

void EditorScenario::waitUntilConnected(const std::string& id)
{
    ASSERT_NO_FATAL_FAILURE(waitUntilSynchronised(id));
    ASSERT_TRUE(waitToSee("connected", [](const Screenshot& view) {
        return layout::no_dialog(view) && layout::shows_chain(view);
    })) << "no chain shown after the connection";
}

void EditorScenario::waitUntilSynchronised(const std::string& id)
{
    ASSERT_TRUE(waitForAmp(id, layout::synchronised, 30s)) << last();
    // The editor's "Connected" follows the end of the synchronisation and closes itself after 1.25 s.
    // Looks 10 times a second see it; missing it altogether only costs the wait.
    waitToSee("connected-message", layout::dialog_open, 5s);
    ASSERT_TRUE(waitForNoDialog("synchronised")) << "a dialog stays after the connection";
}

Screenshot EditorScenario::settled(const std::string& step)
{
    std::optional<Screenshot> previous;
    std::optional<Screenshot> now;
    wait_until(
        [&] {
            window().wake();
            previous = std::move(now);
            now = session_->display().capture();
            return previous && previous->sameAs(*now);
        },
        5s, 60ms);
    session_->keep(*now, step);
    return now->crop(window().geometry());
}

void EditorScenario::typeInto(Point field, const std::string& text)
{
    window().click(field);
    window().key({ "End", "shift+Home" });
    window().type(text);
}

bool EditorScenario::chooseFromMenu(Point button, Point item, const std::string& step)
{
    // The menu is a window of its own beside the main window while it is open.
    auto& display = session_->display();
    const auto windows = [&] { return display.windowsOf(session_->program().pid()).size(); };
    window().click(button);
    if (!wait_until([&] { return windows() > 1; }, 5s, 30ms))
        return false;
    settled(step);
    for (int attempt = 0; attempt < 3; ++attempt) {
        window().click(item);
        if (wait_until(
                [&] {
                    window().wake();
                    return windows() == 1;
                },
                1s, 30ms))
            return true;
    }
    return false;
}

bool EditorScenario::chooseFromMenuBar(Point menu, Point item, const std::string& step)
{
    // The item's row: whether two pictures of the window differ there.
    const Area row { item.x - 40, item.y - 4, 80, 8 };
    const auto differ = [&row](const Screenshot& a, const Screenshot& b) {
        for (int y = row.y; y < row.y + row.height; ++y)
            for (int x = row.x; x < row.x + row.width; ++x)
                if (!(a.pixel({ x, y }) == b.pixel({ x, y })))
                    return true;
        return false;
    };
    const Screenshot closed = look(step + "-closed");
    window().click(menu);
    if (!waitToSee(step, [&](const Screenshot& view) { return differ(view, closed); }, 5s))
        return false;
    const Screenshot open = settled(step + "-open");
    for (int attempt = 0; attempt < 3; ++attempt) {
        window().click(item);
        if (waitToSee(step + "-chosen", [&](const Screenshot& view) { return differ(view, open); }, 1s))
            return true;
    }
    return false;
}

bool EditorScenario::waitToSee(
    const std::string& step, const std::function<bool(const Screenshot&)>& holds, std::chrono::milliseconds timeout)
{
    const Area area = window().geometry();
    return session_->waitForScreen(step, [&](const Screenshot& screen) { return holds(screen.crop(area)); }, timeout);
}

bool EditorScenario::waitForNoDialog(const std::string& step, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    };
    while (waitToSee(step, layout::no_dialog, left())) {
        // Twice a fade (200 ms): a dialog coming in has shown its overlay by then.
        std::this_thread::sleep_for(400ms);
        if (layout::no_dialog(session_->display().capture().crop(window().geometry())))
            return true;
        if (left() == std::chrono::milliseconds(0))
            break;
    }
    return false;
}

nlohmann::json EditorScenario::amp(const std::string& id, std::optional<int> slot)
{
    return session_->amp(id, slot);
}

bool EditorScenario::waitForAmp(
    const std::string& id, const std::function<bool(const nlohmann::json&)>& holds, std::chrono::milliseconds timeout)
{
    return session_->waitForAmp(id, holds, timeout, &last_);
}

bool EditorScenario::waitForCloud(
    const std::function<bool(const nlohmann::json&)>& holds, std::chrono::milliseconds timeout)
{
    return session_->waitForCloud(holds, timeout, &last_);
}

bool EditorScenario::waitForEvent(const std::string& name, std::chrono::milliseconds timeout)
{
    return waitForCloud([&](const nlohmann::json& cloud) { return has_event(cloud, name); }, timeout);
}

} // namespace qoru::e2e
