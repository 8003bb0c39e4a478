// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's windows under a real window manager (the packaged Openbox, with its packaged settings),
// as a user always has one: the main window's start size and the minimum it keeps however it is
// resized, the title bar's close of the main window (with a dialog open, with unsaved edits, during a
// firmware update), the about and licensing windows closed by their title bar and by Escape, the
// keyboard focus after the splash screen and in a dialog's text field, and nothing of the splash
// screen left on the window. Each is checked on the windows' own geometry as the X server has it, or on
// the editor's and the amplifier's state.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include "amp/MarkedTestImage.h"
#include "driver/BusyCore.h"
#include "driver/RigControl.h"
#include "driver/WindowFrame.h"

#include <functional>
#include <set>

namespace qoru::e2e {
namespace {

constexpr int screenWidth = 1600;
constexpr int screenHeight = 1000;
constexpr int aboutWidth = 640;
constexpr int aboutHeight = 540;
constexpr int textWindowSize = 600;
constexpr int splashWidth = 960;
constexpr int splashHeight = 540;

// How many 32-pixel tiles of the splash screen's picture `screen` still shows, pixel for pixel, where
// the splash stood. Only tiles with some picture in them count (at least 16 colours): a plain dark
// tile could be the window's own.
int splash_tiles_left(const Screenshot& splash, const Area& where, const Screenshot& screen)
{
    constexpr int tile = 32;
    int left = 0;
    for (int ty = 0; ty + tile <= splash.height(); ty += tile) {
        for (int tx = 0; tx + tile <= splash.width(); tx += tile) {
            std::set<std::uint32_t> colours;
            int same = 0;
            for (int y = ty; y < ty + tile; ++y) {
                for (int x = tx; x < tx + tile; ++x) {
                    const Rgb p = splash.pixel({ x, y });
                    colours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
                    if (screen.pixel({ where.x + x, where.y + y }) == p)
                        ++same;
                }
            }
            if (colours.size() >= 16 && same > tile * tile * 95 / 100)
                ++left;
        }
    }
    return left;
}

class EditorUnderWindowManager : public EditorScenario {
protected:
    void startEditor(EditorStart options = {})
    {
        if (options.plugs.empty())
            options.plugs = { "a,vx50,bank=factory" };
        options.windowManager = true;
        ASSERT_NO_FATAL_FAILURE(start(std::move(options)));
    }

    const std::string& display() { return session().display().display(); }

    // A click at a point of the screen, as a user's on the window manager's frame (with no wake-up
    // after it: the click may end the window).
    void clickScreen(Point at)
    {
        session().display().xdotool({ "mousemove", std::to_string(at.x + 1), std::to_string(at.y),
            "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1" });
    }

    void clickTitleBarClose(unsigned long id)
    {
        ASSERT_TRUE(wait_until([&] { return frame_extents(display(), id).has_value(); }, 10s))
            << "the window manager drew no frame";
        clickScreen(title_bar_close(display(), id));
    }

    // A window of the editor's other than the main window, of that size, once it stands there.
    std::optional<Window> waitForOtherWindow(int width, int height)
    {
        std::optional<Window> found;
        wait_until(
            [&] {
                window().wake();
                for (unsigned long id : session().display().windowsOf(session().program().pid())) {
                    try {
                        const Area area = client_area(display(), id);
                        if (id != window().id() && area.width == width && area.height == height) {
                            found.emplace(session().display(), id);
                            return true;
                        }
                    } catch (const std::exception&) {
                        // gone between the search and the look
                    }
                }
                return false;
            },
            10s, 50ms);
        return found;
    }

    bool onlyTheMainWindow()
    {
        return wait_until(
            [&] {
                window().wake();
                return session().display().windowsOf(session().program().pid()).size() == 1;
            },
            10s, 50ms);
    }

    // Whether the editor ends by itself within `timeout`, with status 0.
    bool quitsWithin(std::chrono::milliseconds timeout)
    {
        const auto status = session().program().waitForExit(timeout);
        return status.has_value() && *status == 0;
    }

    // The main window takes input: a key without a click first (ctrl+n opens the new-preset dialog),
    // then a click (its Cancel).
    void expectTheMainWindowTakesInput(const std::string& step)
    {
        // The window manager hands the focus back, in its own time.
        ASSERT_TRUE(wait_until([&] { return has_keyboard_focus(display(), window().id()); }, 10s))
            << "the main window did not get the keyboard focus back";
        window().key({ "ctrl+n" });
        ASSERT_TRUE(waitToSee(step + "-key", layout::dialog_open)) << "ctrl+n did not reach the main window";
        settled(step + "-new-dialog");
        window().click(layout::slotDialogCancel);
        ASSERT_TRUE(waitForNoDialog(step + "-click"))
            << "the click did not reach the main window";
    }
};

TEST_F(EditorUnderWindowManager, OpensAtItsStartSizeAndIsNeverSmallerThanItsMinimum)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const unsigned long id = window().id();
    ASSERT_TRUE(wait_until([&] { return frame_extents(display(), id).has_value(); }, 10s));
    // 1600 x 1000, no panels: the largest start size, 1440 x 856 of main area under the 24-point menu
    // bar, with the whole frame (and so the title bar) on the screen.
    const Area client = client_area(display(), id);
    EXPECT_EQ(client.width, 1440);
    EXPECT_EQ(client.height, 856 + layout::menuBarHeight);
    const Area framed = framed_area(display(), id);
    EXPECT_GE(framed.x, 0);
    EXPECT_GE(framed.y, 0);
    EXPECT_LE(framed.x + framed.width, screenWidth);
    EXPECT_LE(framed.y + framed.height, screenHeight);
    session().shot("framed");

    const auto clientIs = [&](int width, int height) {
        return wait_until(
            [&] {
                const Area now = client_area(display(), id);
                return now.width == width && now.height == height;
            },
            10s, 50ms);
    };
    constexpr int minimumHeight = 768 + layout::menuBarHeight;
    // A program's request for less, which the window manager limits by the window's size hints.
    session().display().xdotool({ "windowsize", std::to_string(id), "1000", "600" });
    EXPECT_TRUE(clientIs(1280, minimumHeight)) << "asked for 1000 x 600";
    session().display().xdotool({ "windowsize", std::to_string(id), "1440", "880" });
    ASSERT_TRUE(clientIs(1440, 880));
    // The user's drag of the frame's bottom-right corner far up and to the left.
    const Area outside = framed_area(display(), id);
    const Point corner { outside.x + outside.width - 2, outside.y + outside.height - 2 };
    // Moments apart, as a hand moves: the window manager takes the press, then follows the pointer.
    session().display().xdotool({ "mousemove", std::to_string(corner.x), std::to_string(corner.y), "sleep",
        "0.2", "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string(corner.x - 200),
        std::to_string(corner.y - 150), "sleep", "0.2", "mousemove", std::to_string(corner.x - 500),
        std::to_string(corner.y - 400), "sleep", "0.2", "mouseup", "1" });
    window().wake();
    EXPECT_TRUE(clientIs(1280, minimumHeight)) << "dragged smaller";
    settled("smallest");
}

class TitleBarClose;

// What stands open when the title bar's close is clicked.
struct OpenWhenClosed {
    std::string name;
    std::function<void(TitleBarClose&)> prepare;

    friend void PrintTo(const OpenWhenClosed& named, std::ostream* out) { *out << named.name; }
};

class TitleBarClose : public EditorUnderWindowManager, public ::testing::WithParamInterface<OpenWhenClosed> {
public:
    Window& main() { return window(); }
    void look(const std::string& step) { settled(step); }
    bool ampHolds(const std::function<bool(const nlohmann::json&)>& holds) { return waitForAmp("a", holds); }
};

TEST_P(TitleBarClose, QuitsTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    ASSERT_NO_FATAL_FAILURE(GetParam().prepare(*this));
    ASSERT_NO_FATAL_FAILURE(clickTitleBarClose(window().id()));
    EXPECT_TRUE(quitsWithin(30s)) << "the editor did not quit";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, TitleBarClose,
    ::testing::Values(OpenWhenClosed { "NothingOpen", [](TitleBarClose&) {} },
        OpenWhenClosed { "ADialogOpen",
            [](TitleBarClose& test) {
                test.main().click(layout::newPresetButton);
                test.look("dialog-open");
            } },
        OpenWhenClosed { "UnsavedEdits",
            [](TitleBarClose& test) {
                test.main().click(layout::overviewAmp);
                test.look("amp-detail");
                test.main().drag(layout::ampKnob(0), { layout::ampKnob(0).x, layout::ampKnob(0).y - 80 });
                ASSERT_TRUE(test.ampHolds([](const nlohmann::json& amp) { return amp["dirty"] == true; }))
                    << "the knob left the preset clean";
                test.look("edited");
            } }),
    [](const ::testing::TestParamInfo<OpenWhenClosed>& named) { return named.param.name; });

TEST_F(EditorUnderWindowManager, TheTitleBarsCloseDuringAFirmwareUpdateWaitsForItsEnd)
{
    // The largest image the simulated editor takes, and the editor on a busy core: the update lasts
    // seconds.
    const auto image = sim::MarkedTestImage::make(16 * 1024 * 1024);
    const BusyCore core(test_output_directory());
    ASSERT_NO_FATAL_FAILURE(
        startEditor({ .plugs = { "u,vx50,update" }, .firmwareImage = image, .launcher = core.launcher() }));
    ASSERT_TRUE(waitToSee("update-mode", layout::dialog_open))
        << "no dialog for the amplifier in update mode";
    settled("update-offered");
    ASSERT_TRUE(wait_until([&] { return frame_extents(display(), window().id()).has_value(); }, 10s));
    const Point close = title_bar_close(display(), window().id());
    window().click(layout::firmwareDialogConfirm);
    ASSERT_TRUE(waitForAmp("u", [](const nlohmann::json& amp) { return amp["imageBytes"].get<int>() > 0; }))
        << last();
    clickScreen(close);

    // Asked to quit while the amplifier receives: the editor runs on until the amplifier has the whole
    // image, and only then ends. The rig answers from inside the editor's process, so an answer that
    // the image is complete comes from an editor that still runs.
    nlohmann::json seen;
    wait_until(
        [&] {
            try {
                seen = amp("u");
            } catch (const std::exception&) {
                // No answer: the editor has ended, or is too busy to answer in time.
                return !session().program().running();
            }
            return seen["phase"] == "finished";
        },
        120s, 20ms);
    EXPECT_EQ(seen["phase"], "finished") << "the editor ended before the update: " << seen.dump();
    EXPECT_EQ(seen["imageVerified"], true);
    EXPECT_TRUE(quitsWithin(30s)) << "the editor did not quit after the update";
    // The close came while the update still ran (the line is there once the editor has ended).
    EXPECT_NE(session().program().output().find("Quitting waits until the firmware update has finished"),
        std::string::npos);
}

// How the about or licensing window is closed.
struct WindowClose {
    std::string name;
    bool licensing; // the licensing window (opened from the about window's footer); else the about window
    bool escape; // Escape; else the title bar's close

    friend void PrintTo(const WindowClose& named, std::ostream* out) { *out << named.name; }
};

class TextWindowClose : public EditorUnderWindowManager,
                        public ::testing::WithParamInterface<WindowClose> { };

TEST_P(TextWindowClose, EndsItAndTheMainWindowTakesInputAgain)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    ASSERT_TRUE(chooseFromMenuBar(layout::helpMenu, layout::helpMenuAbout, "help-menu"));
    const auto about = waitForOtherWindow(aboutWidth, aboutHeight);
    ASSERT_TRUE(about) << "no about window";
    if (GetParam().licensing) {
        // The link closes the about window at once: a click without the wake-ups after it.
        const auto at = layout::aboutLicensingLink;
        const auto id = std::to_string(about->id());
        session().display().xdotool(
            { "mousemove", "--window", id, std::to_string(at.x + 1), std::to_string(at.y), "mousemove",
                "--window", id, "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1" });
    }
    const auto licensing
        = GetParam().licensing ? waitForOtherWindow(textWindowSize, textWindowSize) : std::nullopt;
    ASSERT_TRUE(licensing || !GetParam().licensing) << "no licensing window";
    const Window* shown = licensing ? &*licensing : &*about;
    // A window of its own, which the window manager gives the keyboard focus.
    ASSERT_TRUE(wait_until([&] { return has_keyboard_focus(display(), shown->id()); }, 10s));
    session().shot("window-open");
    if (GetParam().escape)
        session().display().xdotool({ "key", "Escape" });
    else
        ASSERT_NO_FATAL_FAILURE(clickTitleBarClose(shown->id()));
    ASSERT_TRUE(onlyTheMainWindow()) << "the window stays";
    ASSERT_NO_FATAL_FAILURE(expectTheMainWindowTakesInput("after"));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, TextWindowClose,
    ::testing::Values(WindowClose { "AboutByTitleBar", false, false },
        WindowClose { "AboutByEscape", false, true }, WindowClose { "LicensingByTitleBar", true, false },
        WindowClose { "LicensingByEscape", true, true }),
    [](const ::testing::TestParamInfo<WindowClose>& named) { return named.param.name; });

// The first start, with and without a window manager: the agreement answered, then the main window
// with the splash screen over it. When the splash screen has gone, the window shows nothing of it
// without any further event to make it paint (no wake-ups, no pointer moved), and under a window
// manager the main window has the keyboard focus (a shortcut works without a click).
class SplashGone : public EditorUnderWindowManager, public ::testing::WithParamInterface<bool> { };

TEST_P(SplashGone, LeavesNothingOnTheWindowAndTheKeyboardToIt)
{
    const bool managed = GetParam();
    ASSERT_NO_FATAL_FAILURE(start({ .agreed = false, .windowManager = managed }));
    auto& display = session().display();
    const pid_t pid = session().program().pid();
    // The agreement is the first window; under a window manager it has the keyboard focus.
    if (managed)
        ASSERT_TRUE(wait_until([&] { return has_keyboard_focus(display.display(), window().id()); }, 10s));
    else
        window().click({ 300, 200 });
    display.xdotool({ "key", "Return" });

    // From here on nothing is sent to the editor's windows until the check.
    std::optional<Screenshot> splash;
    Area splashArea;
    std::optional<unsigned long> main;
    ASSERT_TRUE(wait_until(
        [&] {
            for (unsigned long id : display.windowsOf(pid)) {
                try {
                    const Area area = client_area(display.display(), id);
                    if (area.width == splashWidth && area.height == splashHeight && !splash) {
                        Screenshot picture = display.captureWindow(id);
                        if (picture.shareNear({ 0, 0, picture.width(), picture.height() }, {}, 2) < 0.5) {
                            splash.emplace(std::move(picture));
                            splashArea = area;
                        }
                    } else if (area.width >= 1280) {
                        main = id;
                    }
                } catch (const std::exception&) {
                    // gone between the search and the look
                }
            }
            return splash && main;
        },
        30s, 30ms))
        << "no splash screen over a main window";
    ASSERT_TRUE(wait_until(
        [&] {
            for (unsigned long id : display.windowsOf(pid))
                if (id != *main)
                    return false;
            return true;
        },
        20s, 30ms))
        << "the splash screen stays";
    int left = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            left = splash_tiles_left(*splash, splashArea, display.capture());
            return left == 0;
        },
        3s, 100ms))
        << left << " pieces of the splash screen stay on the window";
    session().shot("after-splash");

    session().adopt(Window(display, *main));
    if (managed) {
        EXPECT_TRUE(has_keyboard_focus(display.display(), *main));
        // An amplifier plugged in now, so the command of the shortcut has something to act on.
        rig().require("plug a vx50 bank=factory");
        ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
        ASSERT_NO_FATAL_FAILURE(expectTheMainWindowTakesInput("after-splash"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, SplashGone, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& named) {
        return named.param ? "UnderAWindowManager" : "BareServer";
    });

class NameFieldFocus;

// A dialog with a name field opened from the amplifier's detail view after a knob was turned: the
// name typed at once, without a click into the field, is the name the amplifier stores.
struct NameDialog {
    std::string name;
    std::function<bool(NameFieldFocus&)> open; // whether it opened
    std::function<void(NameFieldFocus&)> confirm;
    int slot; // where the name lands

    friend void PrintTo(const NameDialog& named, std::ostream* out) { *out << named.name; }
};

class NameFieldFocus : public EditorUnderWindowManager, public ::testing::WithParamInterface<NameDialog> {
public:
    bool menu(Point button, Point item) { return chooseFromMenu(button, item, "menu"); }
    Window& main() { return window(); }
    void look(const std::string& step) { settled(step); }
};

TEST_P(NameFieldFocus, TakesTheTypingAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    window().click(layout::overviewAmp);
    settled("amp-detail");
    window().drag(layout::ampKnob(0), { layout::ampKnob(0).x, layout::ampKnob(0).y - 80 });
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["dirty"] == true; })) << last();
    ASSERT_TRUE(GetParam().open(*this)) << "the dialog did not open";
    settled("dialog");
    window().key({ "End", "shift+Home" });
    window().type("Focus");
    settled("typed");
    GetParam().confirm(*this);
    const int slot = GetParam().slot;
    EXPECT_TRUE(waitForAmp("a", [slot](const nlohmann::json& amp) {
        return name_words(preset_name(amp, slot)).rfind("FOCUS", 0) == 0;
    })) << last();
    settled("named");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, NameFieldFocus,
    ::testing::Values(
        NameDialog { "Rename",
            [](NameFieldFocus& test) { return test.menu(layout::optionsButton, layout::optionsMenuItem(0)); },
            [](NameFieldFocus& test) { test.main().click(layout::renameConfirm); }, 0 },
        NameDialog { "SaveAs",
            [](NameFieldFocus& test) { return test.menu(layout::saveButton, layout::saveMenuItem(1)); },
            [](NameFieldFocus& test) {
                test.main().click(layout::slotDialogRow(2));
                test.look("slot-chosen");
                test.main().click(layout::slotDialogConfirm);
                test.look("asked");
                test.main().click(layout::slotDialogConfirm);
            },
            2 }),
    [](const ::testing::TestParamInfo<NameDialog>& named) { return named.param.name; });

} // namespace
} // namespace qoru::e2e
