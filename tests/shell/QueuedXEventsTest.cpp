// SPDX-License-Identifier: GPL-3.0-or-later
// Events that Xlib read into its queue during another X call of the program (and that leave nothing
// on the socket to wake the message loop) reach the window while the watch lives.
#include "shell/QueuedXEvents.h"

#include "MessageLoop.h"

#include <gtest/gtest.h>

// The framework's X window system (its display), with Xlib's declarations.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace qoru::vael::ui {
namespace {

using namespace std::chrono_literals;
using testing::pump_posted;
using testing::pump_until;

class ClickedWindow final : public juce::Component {
public:
    ClickedWindow()
    {
        setBounds(100, 100, 300, 200);
        addToDesktop(0);
        setVisible(true);
    }
    ~ClickedWindow() override { removeFromDesktop(); }

    void mouseDown(const juce::MouseEvent&) override { ++presses; }
    void mouseUp(const juce::MouseEvent&) override { ++releases; }

    int presses = 0;
    int releases = 0;
};

// The framework's own connection to the X server.
::Display* framework_display()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

// Sends `window` a press and a release of the first button at (20, 20) from a connection of its own,
// as the X server would send a click, and returns once the server has queued both for the program.
void send_click(unsigned long window)
{
    ::Display* other = XOpenDisplay(std::getenv("DISPLAY"));
    ASSERT_NE(other, nullptr);
    for (const int type : { ButtonPress, ButtonRelease }) {
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.display = other;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(other);
        event.xbutton.x = 20;
        event.xbutton.y = 20;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        XSendEvent(other, window, False, NoEventMask, &event);
    }
    XSync(other, False);
    XCloseDisplay(other);
}

TEST(QueuedXEvents, AnEventReadDuringAnotherXCallIsHandledWithoutAnyFurtherEvent)
{
    ASSERT_NE(framework_display(), nullptr) << "needs an X server";
    const QueuedXEvents watch;
    ASSERT_TRUE(watch.watching());
    ClickedWindow window;
    ASSERT_TRUE(pump_until([&] { return window.isShowing() && window.getPeer() != nullptr; }, 5s));
    ASSERT_TRUE(pump_posted());

    send_click(reinterpret_cast<unsigned long>(window.getPeer()->getNativeHandle()));
    // A round trip on the framework's connection, as its repaint timer or a pointer query makes: the
    // reply comes after the two events, so Xlib reads them into its queue on the way and the socket
    // stays quiet from then on.
    XSync(framework_display(), False);
    ASSERT_GE(XEventsQueued(framework_display(), QueuedAlready), 2);

    EXPECT_TRUE(pump_until([&] { return window.presses == 1 && window.releases == 1; }, 5s))
        << "the click waits in Xlib's queue: " << window.presses << " presses, " << window.releases
        << " releases";
}

TEST(QueuedXEvents, AWatchEndedLeavesTheFrameworksHandlingAsItWas)
{
    ASSERT_NE(framework_display(), nullptr) << "needs an X server";
    std::make_unique<QueuedXEvents>().reset();
    // A second watch may begin after the first has ended, and events still reach the window the
    // ordinary way, through the socket.
    const QueuedXEvents again;
    EXPECT_TRUE(again.watching());
    ClickedWindow window;
    ASSERT_TRUE(pump_until([&] { return window.isShowing() && window.getPeer() != nullptr; }, 5s));
    send_click(reinterpret_cast<unsigned long>(window.getPeer()->getNativeHandle()));
    EXPECT_TRUE(pump_until([&] { return window.presses == 1 && window.releases == 1; }, 5s));
}

} // namespace
} // namespace qoru::vael::ui
