// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/Window.h"

#include "driver/WindowFrame.h"
#include "driver/XServer.h"

#include <sstream>

namespace qoru::e2e {

Window::Window(const XServer& server, unsigned long id)
    : server_(server)
    , id_(id)
{
}

Area Window::geometry() const
{
    // From the server itself: xdotool counts a window manager's frame twice in the position.
    return client_area(server_.display(), id_);
}

std::string Window::title() const
{
    std::string name = server_.xdotool({ "getwindowname", std::to_string(id_) });
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name;
}

std::vector<std::string> Window::moveTo(Point at) const
{
    // "--sync" waits until the pointer has moved, and waits for ever when it stands there already (a
    // second click where the first was): a step beside the target first makes sure it moves.
    const std::string window = std::to_string(id_);
    return { "mousemove", "--window", window, std::to_string(at.x + 1), std::to_string(at.y), "mousemove",
        "--window", window, "--sync", std::to_string(at.x), std::to_string(at.y) };
}

std::vector<std::string> Window::withWake(std::vector<std::string> command) const
{
    // JUCE's X11 loop reads events only when the connection's descriptor turns readable. An X call
    // the program makes meanwhile (a timer asking where the pointer is) can pull the last events of
    // a burst into Xlib's queue, where they wait for the next event to arrive: on a desktop one always
    // comes, on a bare X server it may never. A property change on the window, twice a moment apart,
    // is that next event.
    for (int i = 0; i < 2; ++i)
        command.insert(
            command.end(), { "sleep", "0.03", "set_window", "--role", "vael-e2e-wake", std::to_string(id_) });
    return command;
}

void Window::wake() const
{
    server_.xdotool({ "set_window", "--role", "vael-e2e-wake", std::to_string(id_) });
}

void Window::moveMouse(Point at) const
{
    server_.xdotool(withWake(moveTo(at)));
}

void Window::click(Point at, int button) const
{
    auto command = moveTo(at);
    command.insert(command.end(), { "click", std::to_string(button) });
    server_.xdotool(withWake(std::move(command)));
}

void Window::doubleClick(Point at) const
{
    auto command = moveTo(at);
    // Two clicks in one burst, with no motion between them: a pause between them, stretched on a busy
    // machine, must not turn them into two single clicks.
    command.insert(command.end(), { "click", "1", "click", "1" });
    server_.xdotool(withWake(std::move(command)));
}

void Window::drag(Point from, Point to, int steps) const
{
    std::vector<Point> path;
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        path.push_back({ from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps });
    dragThrough(from, path);
}

void Window::dragThrough(Point from, const std::vector<Point>& path) const
{
    auto command = moveTo(from);
    command.insert(command.end(), { "mousedown", "1" });
    for (const Point& point : path) {
        const auto move = moveTo(point);
        command.insert(command.end(), move.begin(), move.end());
    }
    command.insert(command.end(), { "mouseup", "1" });
    server_.xdotool(withWake(std::move(command)));
}

void Window::scroll(Point at, int clicks) const
{
    if (clicks == 0)
        return;
    auto command = moveTo(at);
    command.insert(command.end(),
        { "click", "--repeat", std::to_string(std::abs(clicks)), "--delay", "30", clicks > 0 ? "5" : "4" });
    server_.xdotool(withWake(std::move(command)));
}

void Window::type(const std::string& text) const
{
    // xdotool's type takes every argument after it as text, so the wake-ups go in a call of their own.
    server_.xdotool({ "type", "--delay", "15", "--", text });
    server_.xdotool(withWake({}));
}

void Window::key(const std::vector<std::string>& keys) const
{
    std::vector<std::string> command { "key", "--delay", "30", "--" };
    command.insert(command.end(), keys.begin(), keys.end());
    server_.xdotool(withWake(std::move(command)));
}

void Window::focus() const
{
    server_.xdotool({ "windowfocus", std::to_string(id_) });
}

Screenshot Window::capture() const
{
    return server_.captureWindow(id_);
}

} // namespace qoru::e2e
