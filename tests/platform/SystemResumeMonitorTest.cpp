// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemResumeMonitor.h"

#include "../base/LogCapture.h"
#include "../base/ScopedEnv.h"
#include "PrivateSystemBus.h"
#include "ScratchDirectory.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

namespace qoru::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::PrivateBus;
using testing::Sender;
using testing::SystemBusAddress;

/// Runs the monitor's descriptor like the message loop does until `done` holds or the deadline passes.
bool pump_until(SystemResumeMonitor& monitor, const std::function<bool()>& done)
{
    // The deadline is fixed once, so a stream of events cannot prolong the wait: after 3 seconds
    // of them, poll gets about 7000 ms.
    const auto deadline = Clock::now() + 10s;
    while (!done()) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Leaving here also keeps a negative timeout from poll, which would wait without end.
        if (left <= 0) {
            return false;
        }
        // The descriptor is asked for on each turn because it may change when the monitor loses
        // the bus.
        pollfd watched { monitor.fd(), POLLIN, 0 };
        if (::poll(&watched, 1, static_cast<int>(left)) == 1) {
            monitor.dispatch();
        }
    }
    return true;
}

// The daemon must be up before its address is put in the environment, and both before a test
// creates its monitor. Members go in reverse order, so the address is withdrawn before the daemon
// ends.
class SystemResume : public ::testing::Test {
protected:
    PrivateBus bus;
    SystemBusAddress pointed { bus.address() };
    int wakes = 0;
};

TEST_F(SystemResume, EachWakeFromLogindIsReportedOnce)
{
    SystemResumeMonitor monitor([this] { ++wakes; });
    ASSERT_TRUE(monitor.listening());
    ASSERT_GE(monitor.fd(), 0);
    Sender logind(bus.address(), true);
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(pump_until(monitor, [&] { return wakes == 1; }));
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    logind.prepareForSleep(true); // the next sleep begins: no wake
    logind.prepareForSleep(false);
    // Of these four signals two are wakes, which makes 1 + 2 = 3. Waiting for at least three lets
    // a surplus wake show up in the exact check below.
    ASSERT_TRUE(pump_until(monitor, [&] { return wakes >= 3; }));
    monitor.dispatch(); // everything sent is in the socket by now: nothing more may count
    EXPECT_EQ(wakes, 3);
}

TEST_F(SystemResume, OnlyLogindsBroadcastCounts)
{
    SystemResumeMonitor monitor([this] { ++wakes; });
    ASSERT_TRUE(monitor.listening());
    Sender impostor(bus.address(), false);
    impostor.prepareForSleep(false);
    // The list includes the monitor's own connection, so the signal is also delivered to it
    // directly and not only as a broadcast.
    for (const std::string& name : impostor.others()) {
        impostor.prepareForSleep(false, name.c_str());
    }
    Sender logind(bus.address(), true);
    for (const std::string& name : logind.others()) {
        logind.prepareForSleep(false, name.c_str()); // even logind's own name: only broadcasts count
    }
    logind.prepareForSleep(false);
    // Every signal sent is in the monitor's socket by now, the broadcast last.
    ASSERT_TRUE(pump_until(monitor, [&] { return wakes >= 1; }));
    monitor.dispatch();
    EXPECT_EQ(wakes, 1);
}

TEST_F(SystemResume, TheBusGoingAwayQuietsTheMonitorWithOneWarning)
{
    SystemResumeMonitor monitor([this] { ++wakes; });
    ASSERT_TRUE(monitor.listening());
    // Capturing starts after the monitor has connected, so only lines caused by the loss of the
    // bus are counted.
    testing::LogCapture log;
    bus.stop();
    ASSERT_TRUE(pump_until(monitor, [&] { return !monitor.listening(); }));
    pollfd watched { monitor.fd(), POLLIN, 0 };
    EXPECT_EQ(::poll(&watched, 1, 0), 0) << "a dead bus must not keep the message loop busy";
    // A dispatch after the loss must be harmless and must not log a second warning.
    monitor.dispatch();
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("warning"); }),
        1);
    EXPECT_EQ(wakes, 0);
}

TEST(SystemResumeWithoutBus, WarnsOnceAndReportsNothing)
{
    testing::ScratchDirectory scratch("vael-nobus");
    // Nothing creates this path in the fresh folder, so connecting is bound to fail whatever bus
    // the machine runs.
    SystemBusAddress pointed("unix:path=" + (scratch.path() / "none").string());
    // Has to exist before the monitor, whose construction already tries the bus and may log the
    // warning.
    testing::LogCapture log;
    int wakes = 0;
    SystemResumeMonitor monitor([&] { ++wakes; });
    monitor.dispatch();
    EXPECT_FALSE(monitor.listening());
    EXPECT_EQ(monitor.fd(), -1);
    const auto lines = log.lines();
    // An ASSERT, because the next check reads the first line and must not run on an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("warning No system bus")) << lines[0];
    EXPECT_EQ(wakes, 0);
}

} // namespace
} // namespace qoru::platform
