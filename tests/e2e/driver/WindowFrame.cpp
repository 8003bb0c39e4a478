// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/WindowFrame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <stdexcept>

namespace qoru::e2e {

namespace {

// A connection of its own, closed at the end of the call. The server's errors (a window that has gone
// meanwhile) come back as failed calls, not as the end of the test.
class Connection {
public:
    explicit Connection(const std::string& display)
        : display_(XOpenDisplay(display.c_str()))
    {
        if (display_ == nullptr)
            throw std::runtime_error("cannot reach the X server " + display);
        previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~Connection()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
        XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* get() const { return display_; }

private:
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

// The 32-bit items of the property `name` of `window`, at most `count`; empty when it has none.
std::vector<long> cardinals(Display* display, ::Window window, const char* name, Atom type, long count)
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    std::vector<long> values;
    if (XGetWindowProperty(
            display, window, property, 0, count, False, type, &actualType, &format, &items, &after, &data)
            == Success
        && data != nullptr && format == 32) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + items);
    }
    if (data != nullptr)
        XFree(data);
    return values;
}

} // namespace

Area client_area(const std::string& display, unsigned long window)
{
    Connection connection(display);
    XWindowAttributes attributes {};
    if (XGetWindowAttributes(connection.get(), window, &attributes) == 0)
        throw std::runtime_error("no window " + std::to_string(window));
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(
        connection.get(), window, DefaultRootWindow(connection.get()), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

std::optional<FrameExtents> frame_extents(const std::string& display, unsigned long window)
{
    Connection connection(display);
    const auto values = cardinals(connection.get(), window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (values.size() != 4)
        return std::nullopt;
    return FrameExtents { static_cast<int>(values[0]), static_cast<int>(values[1]),
        static_cast<int>(values[2]), static_cast<int>(values[3]) };
}

Area framed_area(const std::string& display, unsigned long window)
{
    const Area client = client_area(display, window);
    const FrameExtents frame = frame_extents(display, window).value_or(FrameExtents {});
    return { client.x - frame.left, client.y - frame.top, client.width + frame.left + frame.right,
        client.height + frame.top + frame.bottom };
}

Point title_bar_close(const std::string& display, unsigned long window)
{
    const FrameExtents frame = frame_extents(display, window).value();
    const Area outside = framed_area(display, window);
    // The buttons are squares as high as the title bar's inside, the close button the last of them.
    return { outside.x + outside.width - frame.top / 2 - 1, outside.y + frame.top / 2 };
}

bool has_keyboard_focus(const std::string& display, unsigned long window)
{
    Connection connection(display);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection.get(), &focus, &revert);
    const ::Window root = DefaultRootWindow(connection.get());
    // Up from the focus to the root: the window itself, or a window inside it.
    while (focus != 0 && focus != PointerRoot && focus != root) {
        if (focus == window)
            return true;
        ::Window parent = 0;
        ::Window ignored = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(connection.get(), focus, &ignored, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree(children);
        focus = parent;
    }
    return false;
}

bool window_manager_running(const std::string& display)
{
    Connection connection(display);
    const auto check = cardinals(
        connection.get(), DefaultRootWindow(connection.get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
    if (check.size() != 1)
        return false;
    XWindowAttributes attributes {};
    return XGetWindowAttributes(connection.get(), static_cast<::Window>(check[0]), &attributes) != 0;
}

} // namespace qoru::e2e
