// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/XServer.h"

#include "driver/Wait.h"
#include "driver/Window.h"
#include "driver/WindowFrame.h"

#include <sstream>
#include <stdexcept>

namespace qoru::e2e {

namespace {

// Reads one decimal id per line and keeps the order of the text. Empty text gives an empty vector,
// which is how a search without a match reaches the callers.
std::vector<unsigned long> window_ids(const std::string& text)
{
    std::vector<unsigned long> ids;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        try {
            // std::stoul throws on a line that does not start with a number and on one too large
            // for unsigned long; both exceptions derive from std::exception, so only that line is
            // dropped.
            ids.push_back(std::stoul(line));
        } catch (const std::exception&) {
            // xdotool prints nothing else on stdout; a stray line is no window
        }
    }
    return ids;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const auto& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

std::vector<std::string> XServer::missingTools()
{
    return not_on_path({ "Xvfb", "xdotool", "import" });
}

std::vector<std::string> XServer::missingWindowManager()
{
    return not_on_path({ "openbox" });
}

XServer::XServer(Options options)
{
    if (const auto missing = missingTools(); !missing.empty())
        throw std::runtime_error(
            "not installed: " + joined(missing) + " (Debian packages xvfb, xdotool, imagemagick)");
    // -displayfd 1: the server picks a free display number and writes it to its standard output.
    ProgramOptions program;
    // With the default options the screen argument is "1600x1000x24", the last number being the
    // colour depth. -noreset matters because each xdotool call is a client that comes and goes:
    // without it the server resets itself when its last client leaves.
    program.command = { "Xvfb", "-displayfd", "1", "-screen", "0",
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x24", "-nolisten", "tcp",
        "-noreset" };
    program.logDirectory = options.logDirectory;
    program.name = "xvfb";
    server_ = std::make_unique<Program>(std::move(program));
    // The wait also ends when the server exits, so a failed start is reported without using up the
    // 20 seconds. The newline shows that the whole number has been written, not just its first
    // digits.
    const bool up = wait_until(
        [this] { return server_->output().find('\n') != std::string::npos || !server_->running(); },
        std::chrono::seconds(20));
    const std::string out = server_->output();
    if (!up || out.find('\n') == std::string::npos)
        throw std::runtime_error("Xvfb did not start:\n" + server_->tail());
    // Output of "99\n" becomes ":99". This has to be set before environment() is called for the
    // window manager below, since that reads display_.
    display_ = ":" + out.substr(0, out.find('\n'));
    if (!options.windowManager)
        return;

    if (const auto missing = missingWindowManager(); !missing.empty())
        throw std::runtime_error("not installed: " + joined(missing) + " (Debian package openbox)");
    // The packaged settings, not those of whoever runs the tests.
    ProgramOptions manager;
    manager.command = { "openbox", "--config-file", "/etc/xdg/openbox/rc.xml", "--sm-disable" };
    manager.environment = environment();
    manager.logDirectory = options.logDirectory;
    manager.name = "openbox";
    windowManager_ = std::make_unique<Program>(std::move(manager));
    // The wait ends on either outcome, a manager that has announced itself or one that has exited;
    // the second running() check tells them apart.
    if (!wait_until([this] { return window_manager_running(display_) || !windowManager_->running(); },
            std::chrono::seconds(20))
        || !windowManager_->running())
        throw std::runtime_error("Openbox did not start:\n" + windowManager_->tail());
}

// The window manager is a client of the server, so it stops first, while its connection still
// stands. The pointer is null when no manager was asked for.
XServer::~XServer()
{
    if (windowManager_)
        windowManager_->stop();
    server_->stop();
}

std::string XServer::xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command { "xdotool" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    const CommandResult result = run_command(command, environment());
    if (!result.succeeded())
        throw std::runtime_error("xdotool " + joined(arguments) + " failed ("
            + std::to_string(result.exitCode) + "): " + result.err);
    return result.out;
}

// Bypasses xdotool(), which throws on any non-zero exit code.
std::vector<unsigned long> XServer::windowsOf(pid_t pid) const
{
    // No match is exit code 1 with nothing printed, which is no failure here.
    return window_ids(
        run_command({ "xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid) }, environment())
            .out);
}

// The expression is not anchored: "Save" also finds a window titled "Save As".
std::vector<unsigned long> XServer::windowsNamed(const std::string& title) const
{
    return window_ids(
        run_command({ "xdotool", "search", "--onlyvisible", "--name", title }, environment()).out);
}

namespace {

// Calls `find` anew on each poll, so windows that appear during the wait are seen. Returns an
// empty optional when the timeout passes first.
template <typename Find>
std::optional<Window> wait_for_window(const XServer& server, Find find, std::chrono::milliseconds timeout)
{
    std::optional<Window> found;
    wait_until(
        [&] {
            for (unsigned long id : find()) {
                try {
                    Window window(server, id);
                    const Area area = window.geometry();
                    // A smaller window, say 1 x 1, is passed over and the next id is tried in the
                    // same round.
                    if (area.width >= 2 && area.height >= 2) {
                        found.emplace(window);
                        return true;
                    }
                } catch (const std::exception&) {
                    // the window went away between the search and the look: search again
                }
            }
            return false;
        },
        timeout, 50ms);
    return found;
}

} // namespace

std::optional<Window> XServer::waitForWindow(pid_t pid, std::chrono::milliseconds timeout) const
{
    return wait_for_window(
        *this, [&] { return windowsOf(pid); }, timeout);
}

std::optional<Window> XServer::waitForWindowNamed(
    const std::string& title, std::chrono::milliseconds timeout) const
{
    return wait_for_window(
        *this, [&] { return windowsNamed(title); }, timeout);
}

// `window` is "root" or a decimal id. The picture comes back as PPM on standard output, with 8
// bits per channel, and is parsed from there without a temporary file.
Screenshot XServer::import(const std::string& window) const
{
    const CommandResult result
        = run_command({ "import", "-display", display_, "-window", window, "-depth", "8", "ppm:-" },
            environment(), std::chrono::seconds(20));
    if (!result.succeeded())
        throw std::runtime_error("import of window " + window + " failed: " + result.err);
    return Screenshot::fromPpm(result.out);
}

Screenshot XServer::capture() const
{
    return import("root");
}

Screenshot XServer::captureWindow(unsigned long window) const
{
    return import(std::to_string(window));
}

Point XServer::pointer() const
{
    Point point;
    std::istringstream lines(xdotool({ "getmouselocation", "--shell" }));
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 tests only the start of the line: "X=640" matches and yields 640,
        // while the SCREEN and WINDOW lines match neither prefix.
        if (line.rfind("X=", 0) == 0)
            point.x = std::stoi(line.substr(2));
        else if (line.rfind("Y=", 0) == 0)
            point.y = std::stoi(line.substr(2));
    }
    return point;
}

} // namespace qoru::e2e
