// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/QueuedXEvents.h"

#include <spdlog/spdlog.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

// The framework's X window system (its display) and Xlib's hook for extension writers, last: Xlib's
// internal header defines min and max as macros.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
// Declares the framework's call that runs the handler of one registered descriptor (made for hosts
// that run the loop themselves).
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <X11/Xlibint.h>
#undef min
#undef max

namespace qoru::vael::ui {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib keeps one conversion per event number (core events from 2, extension events up to 127).
constexpr int firstEvent = 2; // KeyPress, which the framework's header undefines
constexpr int eventNumbers = 128;

// Set on the message thread while the display is locked, read by the hook, which Xlib runs with the
// display locked too.
Display* watchedDisplay = nullptr;
std::array<WireToEvent, eventNumbers> previous {};
std::atomic<int> wakeDescriptor { -1 };

// Runs inside Xlib whenever an event read from the socket is converted for the queue, on whichever
// thread made the X call: converts as before and, when the event is queued, wakes the message loop.
// Only a write to an eventfd: nothing here may call Xlib.
Bool convert_and_wake(Display* display, XEvent* converted, xEvent* wire)
{
    const int number = wire->u.u.type & 0x7f;
    const WireToEvent before = previous[static_cast<std::size_t>(number)];
    const Bool queued = before != nullptr ? before(display, converted, wire) : False;
    if (queued) {
        const std::uint64_t one = 1;
        if (const int fd = wakeDescriptor.load(); fd >= 0) {
            // Fails only when the counter is full, and a full counter wakes the loop already.
            const ssize_t written = ::write(fd, &one, sizeof one);
            (void)written;
        }
    }
    return queued;
}

} // namespace

QueuedXEvents::QueuedXEvents()
{
    auto* system = juce::XWindowSystem::getInstance();
    Display* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr || watchedDisplay != nullptr)
        return;
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        spdlog::warn("X events read during other X calls may wait: no eventfd");
        return;
    }
    wakeFd_ = fd;
    wakeDescriptor.store(fd);
    XLockDisplay(display);
    watchedDisplay = display;
    for (int number = firstEvent; number < eventNumbers; ++number)
        previous[static_cast<std::size_t>(number)] = XESetWireToEvent(display, number, &convert_and_wake);
    XUnlockDisplay(display);
    watch_ = std::make_unique<WatchedDescriptor>(fd, [this](int) { handleWake(); });
}

QueuedXEvents::~QueuedXEvents()
{
    if (wakeFd_ < 0)
        return;
    watch_.reset();
    Display* display = watchedDisplay;
    XLockDisplay(display);
    for (int number = firstEvent; number < eventNumbers; ++number) {
        auto& before = previous[static_cast<std::size_t>(number)];
        // An extension that installed its own conversion since keeps it.
        const WireToEvent current = XESetWireToEvent(display, number, before);
        if (current != &convert_and_wake)
            XESetWireToEvent(display, number, current);
        before = nullptr;
    }
    watchedDisplay = nullptr;
    wakeDescriptor.store(-1);
    XUnlockDisplay(display);
    ::close(wakeFd_);
}

void QueuedXEvents::handleWake()
{
    // Emptied first, so events queued from here on wake the loop again (an empty counter fails the
    // read, which changes nothing).
    std::uint64_t count = 0;
    const ssize_t taken = ::read(wakeFd_, &count, sizeof count);
    (void)taken;
    // Only what waits already: no read from the socket, whose own readiness wakes the loop anyway.
    XLockDisplay(watchedDisplay);
    const int waiting = XEventsQueued(watchedDisplay, QueuedAlready);
    XUnlockDisplay(watchedDisplay);
    if (waiting > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(XConnectionNumber(watchedDisplay));
}

} // namespace qoru::vael::ui
