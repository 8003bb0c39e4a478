// SPDX-License-Identifier: GPL-3.0-or-later
// The editor itself under a private X server, in a throwaway home: the agreement on the first
// start and its answers, the main window's size and place, the quit through the window's close
// button, Ctrl+Q and the File menu, and later launches handing their arguments to the running
// editor and exiting.
#include "driver/Artifacts.h"
#include "driver/BusyCore.h"
#include "driver/CloseButton.h"
#include "driver/Process.h"
#include "driver/Sandbox.h"
#include "driver/Screenshot.h"
#include "driver/Wait.h"
#include "driver/Window.h"
#include "driver/XServer.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

namespace qoru::e2e {
namespace {

// The agreement's window shows its title inside; it is known by its size.
constexpr int agreementSize = 600;
constexpr int splashWidth = 960;
constexpr int splashHeight = 540;
constexpr char editorTitle[] = "Talsen Vael VX Desktop";
constexpr char consentKey[] = "endUserAgreementAccepted";
constexpr int screenWidth = 1600;
constexpr int screenHeight = 1000;

// Every wait below is on the editor's own progress, written for a plain build on a busy machine and
// stretched for the sanitizer builds, whose editor starts and paints several times slower.
using test::deadline;

// What a window's capture must show besides being painted.
using PictureCheck = std::function<bool(const Screenshot&)>;

bool any_picture(const Screenshot&)
{
    return true;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EditorProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = XServer::missingTools(); !missing.empty())
            GTEST_SKIP() << "missing " << missing.front();
        server = std::make_unique<XServer>(XServer::Options { screenWidth, screenHeight, output });
        environment = merged(sandbox.environment(), server->environment());
        define_close_request(server->display());
    }

    void TearDown() override
    {
        if (HasFailure()) {
            for (auto& [name, program] : programs)
                std::cerr << "--- " << name << "\n" << program->tail();
        }
        programs.clear();
        server.reset();
    }

    Program& start(const std::string& name, std::vector<std::string> arguments = {},
        std::vector<std::string> prefix = {})
    {
        ProgramOptions options;
        options.command = prefix;
        options.command.push_back(VAEL_EDITOR);
        options.command.insert(options.command.end(), arguments.begin(), arguments.end());
        options.environment = environment;
        options.logDirectory = output;
        options.name = name;
        auto& slot = programs[name];
        slot = std::make_unique<Program>(std::move(options));
        return *slot;
    }

    // A later launch: runs to its end; its exit status.
    CommandResult launchAgain(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command { VAEL_EDITOR };
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run_command(command, environment, deadline(20s));
    }

    // The geometry of the window `id`; nothing when it has gone since it was listed (the editor
    // replaces and deletes windows of its own during the start).
    std::optional<Area> geometryOf(unsigned long id) const
    {
        try {
            return Window(*server, id).geometry();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The first of the windows `candidates` lists whose geometry `fits` and stands still (the same
    // at two looks in a row): JUCE maps a window before it moves and sizes it.
    std::optional<Window> waitForWindow(const std::function<std::vector<unsigned long>()>& candidates,
        const std::function<bool(const Area&)>& fits)
    {
        const auto same = [](const Area& a, const Area& b) {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        };
        std::map<unsigned long, Area> before;
        std::optional<Window> found;
        wait_until(
            [&] {
                std::map<unsigned long, Area> now;
                for (unsigned long id : candidates()) {
                    const auto area = geometryOf(id);
                    if (!area)
                        continue;
                    now.emplace(id, *area);
                    const auto earlier = before.find(id);
                    if (fits(*area) && earlier != before.end() && same(earlier->second, *area)) {
                        found.emplace(*server, id);
                        return true;
                    }
                }
                before = std::move(now);
                return false;
            },
            deadline(30s), 100ms);
        return found;
    }

    // The windows bearing the editor's title: the main window and, during the start, the splash
    // screen.
    std::vector<unsigned long> titledWindows() const
    {
        return server->windowsNamed("^" + std::string(editorTitle) + "$");
    }

    // The editor's main window: its titled window that is not the splash screen, which bears the
    // same title (and is shown first).
    std::optional<Window> waitForMainWindow()
    {
        return waitForWindow([&] { return titledWindows(); },
            [](const Area& area) {
                return area.width > 2 && !(area.width == splashWidth && area.height == splashHeight);
            });
    }

    // The agreement window of `editor`: its visible window of the agreement's size.
    std::optional<Window> waitForAgreement(Program& editor)
    {
        return waitForWindow([&] { return server->windowsOf(editor.pid()); },
            [](const Area& area) { return area.width == agreementSize && area.height == agreementSize; });
    }

    bool agreementShown(Program& editor)
    {
        for (unsigned long id : server->windowsOf(editor.pid())) {
            const auto area = geometryOf(id);
            if (area && area->width == agreementSize && area->height == agreementSize)
                return true;
        }
        return false;
    }

    // Whether `picture` is the splash screen drawn: its orange ring and subtitle (about 1 % of its
    // pixels), where the main window beneath shows little orange (under 0.1 %). A splash screen not
    // yet drawn shows what the screen held there, the main window now standing beneath it.
    static bool splashDrawn(const Screenshot& picture)
    {
        return picture.shareNear({ 0, 0, picture.width(), picture.height() }, { 232, 163, 58 }, 30) > 0.005;
    }

    // Waits until the splash screen, which bears the editor's name too, has gone; keeps its
    // picture, when it is seen drawn, in splashPicture. The picture is taken from the screen, where
    // the splash screen stands above everything: the splash screen may go while it is taken.
    bool splashGone(std::chrono::milliseconds timeout = deadline(20s))
    {
        return wait_until(
            [&] {
                for (unsigned long id : titledWindows()) {
                    const auto area = geometryOf(id);
                    if (!area || area->width != splashWidth || area->height != splashHeight)
                        continue;
                    const auto picture = server->capture().crop(*area);
                    if (splashDrawn(picture))
                        splashPicture.emplace(picture);
                }
                return titledWindows().size() == 1;
            },
            timeout);
    }

    std::filesystem::path preferences() const
    {
        return sandbox.folder("config") / "TalsenVael" / "preferences.json";
    }

    void agreeBeforehand()
    {
        std::filesystem::create_directories(preferences().parent_path());
        std::ofstream(preferences()) << "{ \"" << consentKey << "\": \"1.5.0\" }\n";
    }

    void keep(const Screenshot& shot, const std::string& step) { shots.save(shot, step); }

    // Waits until the window is painted: its top-left corner no longer black (the colour of a window
    // the editor has not drawn yet), `whole` true of the capture, and two captures in a row alike, so
    // the window is drawn in its place and takes clicks there. The last capture, when the window came
    // to be painted.
    std::optional<Screenshot> painted(Window& window, const PictureCheck& whole = any_picture)
    {
        std::optional<Screenshot> last;
        std::optional<Screenshot> now;
        const bool done = wait_until(
            [&] {
                window.wake();
                last = std::move(now);
                now = window.capture();
                return !(now->pixel({ 4, 4 }) == Rgb {}) && whole(*now) && last && alike(*last, *now);
            },
            deadline(10s), 100ms);
        return done ? now : std::nullopt;
    }

    // The main window once the start is over: the splash screen gone and nothing of it left, neither
    // the black of a part the window has not drawn since the splash screen uncovered it (the window
    // draws no pure black of its own) nor the splash picture (where splashGone() saw it), which stays
    // on the screen where the window has not yet drawn over it.
    PictureCheck mainWindowWhole(Window& window)
    {
        return [this, &window](const Screenshot& shot) {
            if (titledWindows().size() != 1
                || shot.shareNear({ 0, 0, shot.width(), shot.height() }, Rgb {}, 0) > 0.0)
                return false;
            if (!splashPicture)
                return true;
            // Centred on the screen, as the window is.
            const Area main = window.geometry();
            const Screenshot part = shot.crop({ screenWidth / 2 - splashWidth / 2 - main.x,
                screenHeight / 2 - splashHeight / 2 - main.y, splashWidth, splashHeight });
            int same = 0;
            for (int y = 0; y < std::min(part.height(), splashPicture->height()); ++y)
                for (int x = 0; x < std::min(part.width(), splashPicture->width()); ++x)
                    if (part.pixel({ x, y }) == splashPicture->pixel({ x, y }))
                        ++same;
            return same < part.width() * part.height() / 10;
        };
    }

    // Keeps a picture of the window once it is painted (see painted()), not what was on the screen
    // before or half a frame.
    void keepPainted(Window& window, const std::string& step, const PictureCheck& whole = any_picture)
    {
        const auto picture = painted(window, whole);
        if (!picture)
            keep(window.capture(), step + "-never-settled");
        ASSERT_TRUE(picture) << "the " << step << " never stood painted";
        keep(*picture, step);
    }

    static bool alike(const Screenshot& a, const Screenshot& b)
    {
        if (a.width() != b.width() || a.height() != b.height())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (!(a.pixel({ x, y }) == b.pixel({ x, y })))
                    return false;
        return true;
    }

    // Clicks into the agreement's text (the window takes the keyboard focus) and presses `key`,
    // which may close the window.
    void answer(Window& agreement, const std::string& key)
    {
        ASSERT_TRUE(painted(agreement));
        agreement.click({ 300, 200 });
        server->xdotool({ "key", "--delay", "30", "--", key });
    }

    // Closes the main window as its close button does and waits for the editor's orderly end.
    void quit(Program& editor, Window& window)
    {
        press_close_button(server->display(), window.id());
        const auto status = editor.waitForExit(deadline(30s));
        ASSERT_TRUE(status.has_value()) << "the editor did not quit";
        EXPECT_EQ(*status, 0);
    }

    const std::filesystem::path output = test_output_directory();
    StepShots shots { output };
    Sandbox sandbox;
    std::unique_ptr<XServer> server;
    Environment environment;
    std::map<std::string, std::unique_ptr<Program>> programs;
    // The splash screen as it was last seen drawn.
    std::optional<Screenshot> splashPicture;
};

TEST_F(EditorProcess, FirstStartAsksForTheAgreementReturnAgreesAndTheNextStartSkipsIt)
{
    auto& first = start("first");
    auto agreement = waitForAgreement(first);
    ASSERT_TRUE(agreement);
    EXPECT_TRUE(titledWindows().empty());
    // Centred in the screen.
    const Area shown = agreement->geometry();
    EXPECT_NEAR(shown.x + shown.width / 2, screenWidth / 2, 1);
    EXPECT_NEAR(shown.y + shown.height / 2, screenHeight / 2, 1);
    keepPainted(*agreement, "agreement");

    answer(*agreement, "Return");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    // 1600 x 1000 without a window manager (no panels, no frame): the largest start size of the
    // main area, 1440 x 856, with the 24-point menu bar above it, centred.
    ASSERT_TRUE(wait_until(
        [&] {
            const Area area = window->geometry();
            return area.width == 1440 && area.height == 856 + 24 && area.x == 80 && area.y == 60;
        },
        deadline(10s)));
    EXPECT_NE(read_file(preferences()).find(consentKey), std::string::npos);
    // The splash screen goes after 3 seconds; the window is then seen whole.
    ASSERT_TRUE(splashGone());
    keepPainted(*window, "main-window", mainWindowWhole(*window));
    quit(first, *window);

    auto& second = start("second");
    auto again = waitForMainWindow();
    ASSERT_TRUE(again);
    EXPECT_FALSE(agreementShown(second));
    quit(second, *again);
}

TEST_F(EditorProcess, RefusingTheAgreementQuitsWithoutAMainWindowAndAsksAgainNextTime)
{
    // Escape, and a click on "I Disagree" (left of the two buttons, 38 pixels above the bottom).
    for (const char* answer : { "Escape", "click" }) {
        SCOPED_TRACE(answer);
        auto& editor = start(answer);
        auto agreement = waitForAgreement(editor);
        ASSERT_TRUE(agreement);
        if (std::string(answer) == "click") {
            ASSERT_TRUE(painted(*agreement));
            agreement->moveMouse({ agreementSize / 3, agreementSize - 38 });
            server->xdotool({ "click", "1" });
        } else {
            this->answer(*agreement, answer);
        }
        const auto status = editor.waitForExit(deadline(30s));
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 0);
        EXPECT_NE(editor.output().find("The agreement was answered: not agreed"), std::string::npos);
        EXPECT_TRUE(titledWindows().empty());
        EXPECT_EQ(read_file(preferences()).find(consentKey), std::string::npos);
    }
}

// Without a system menu bar the editor still quits from the keyboard and from a menu: Ctrl+Q on
// the window, and the File menu's last item, Quit, each end the editor in order, as its close
// button does.
TEST_F(EditorProcess, ControlQAndTheFileMenusQuitEndTheEditor)
{
    agreeBeforehand();
    for (const std::string way : { "file-menu", "ctrl-q" }) {
        SCOPED_TRACE(way);
        auto& editor = start(way);
        auto window = waitForMainWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(splashGone());
        keepPainted(*window, way + "-main-window", mainWindowWhole(*window));
        if (way == "file-menu") {
            // "File" opens its menu, inside the window under "File"; Up from no item chooses the last
            // one, Quit. The screen there, once the menu is drawn over what stood there before.
            const Screenshot closed = server->capture().crop(window->geometry());
            window->click({ 20, 12 });
            std::optional<Screenshot> menu;
            ASSERT_TRUE(wait_until(
                [&] {
                    window->wake();
                    menu = server->capture().crop(window->geometry());
                    return !(menu->pixel({ 20, 40 }) == closed.pixel({ 20, 40 }))
                        && !(menu->pixel({ 20, 40 }) == Rgb {});
                },
                deadline(10s), 100ms))
                << "the File menu was never drawn";
            keep(*menu, way + "-open");
            // Not Window::key, which wakes the window after the keys: it is gone by then.
            server->xdotool({ "key", "--delay", "30", "--", "Up", "Return" });
        } else {
            window->click({ 1000, 600 });
            server->xdotool({ "key", "--delay", "30", "--", "ctrl+q" });
        }
        const auto status = editor.waitForExit(deadline(30s));
        ASSERT_TRUE(status.has_value()) << "the editor did not quit";
        EXPECT_EQ(*status, 0);
    }
}

TEST_F(EditorProcess, ALaterLaunchHandsItsUrlToTheRunningEditorAndExits)
{
    agreeBeforehand();
    auto& editor = start("editor");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(editor.waitForOutput("Listening for later launches", deadline(10s)));

    // The redirect reaches the account model, which knows of no sign-in in progress.
    const auto redirect = launchAgain({ "talsenvael://loggedin?code=c0de&state=5tate" });
    EXPECT_TRUE(redirect.succeeded()) << redirect.err;
    ASSERT_TRUE(editor.waitForOutput("belongs to no sign-in in progress", deadline(10s)));

    // Anything else goes no further than the shell.
    for (const auto& other :
        std::vector<std::vector<std::string>> { { "https://example.com/?code=c&state=s" },
            { "talsenvael://loggedin?code=c&state=s", "--x" }, {} }) {
        const auto before = editor.output();
        const auto launch = launchAgain(other);
        EXPECT_TRUE(launch.succeeded()) << launch.err;
        ASSERT_TRUE(wait_until(
            [&] {
                return editor.output().size() > before.size()
                    && editor.output().find("not a sign-in redirect", before.size()) != std::string::npos;
            },
            deadline(10s)));
    }
    EXPECT_TRUE(splashGone()) << "a second editor window";
    EXPECT_TRUE(editor.running());
    quit(editor, *window);
}

TEST_F(EditorProcess, ARedirectArrivingDuringTheAgreementWaitsForTheAnswer)
{
    auto& editor = start("editor");
    auto agreement = waitForAgreement(editor);
    ASSERT_TRUE(agreement);
    ASSERT_TRUE(editor.waitForOutput("Listening for later launches", deadline(10s)));
    const auto launch = launchAgain({ "talsenvael://loggedin?code=c0de&state=5tate" });
    EXPECT_TRUE(launch.succeeded()) << launch.err;
    ASSERT_TRUE(editor.waitForOutput("waits until the agreement is answered", deadline(10s)));
    EXPECT_EQ(editor.output().find("belongs to no sign-in in progress"), std::string::npos);

    answer(*agreement, "Return");
    auto window = waitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(editor.waitForOutput("belongs to no sign-in in progress", deadline(10s)));
    // As the other tests, the close request goes once the start is over (the splash screen gone).
    ASSERT_TRUE(splashGone());
    quit(editor, *window);
}

// A close request at moments of the start, each on a core that the editor shares with a busy
// program, and sent once: nothing wakes the window after it, so the editor must act on the request
// however busy it was when the request arrived.
TEST_F(EditorProcess, ACloseRequestedAtAnyMomentOfTheStartQuits)
{
    agreeBeforehand();
    const auto drawn = [](Window& window) { return !(window.capture().pixel({ 4, 4 }) == Rgb {}); };
    const std::vector<std::pair<std::string, std::function<bool(Window&)>>> moments {
        { "as the window maps", [](Window&) { return true; } },
        // Under the splash screen in a quick build; a sanitizer build, busy at the start for
        // longer than the splash stands, may paint the window first once the splash has gone.
        { "as it is first painted",
            [&](Window& window) { return wait_until([&] { return drawn(window); }, deadline(20s), 20ms); } },
        { "as the splash goes",
            [&](Window&) {
                return wait_until([&] { return titledWindows().size() == 2; }, deadline(20s), 20ms)
                    && wait_until([&] { return titledWindows().size() == 1; }, deadline(20s), 20ms);
            } },
    };
    for (const auto& [moment, reached] : moments) {
        SCOPED_TRACE(moment);
        const BusyCore core(output);
        auto& editor = start(moment, {}, core.launcher());
        std::optional<Window> window;
        ASSERT_TRUE(wait_until(
            [&] {
                for (unsigned long id : titledWindows()) {
                    // As wide as the main window can be: the splash screen, which bears the same
                    // title, may stand mapped for a moment before it has its size.
                    if (const auto area = geometryOf(id); area && area->width >= 1280) {
                        window.emplace(*server, id);
                        return true;
                    }
                }
                return false;
            },
            deadline(60s), 20ms));
        ASSERT_TRUE(reached(*window)) << "the start never came to that moment";
        press_close_button(server->display(), window->id());
        const auto status = editor.waitForExit(deadline(60s));
        ASSERT_TRUE(status.has_value()) << "the editor did not quit";
        EXPECT_EQ(*status, 0);
        programs.clear();
    }
}

} // namespace
} // namespace qoru::e2e
