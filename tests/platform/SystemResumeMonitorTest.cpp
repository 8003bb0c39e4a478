// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemResumeMonitor.h"

#include "../base/LogCapture.h"
#include "../base/ScopedEnv.h"
#include "ChildProcess.h"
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

/// Points the system bus somewhere for the lifetime of the object.
class SystemBusAddress : public testing::ScopedEnv {
public:
    explicit SystemBusAddress(const std::string& address)
        : ScopedEnv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str())
    {
    }
};

bool accepts_connections(const fs::path& socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

/// A bus daemon of the test's own, standing in for the system bus: anyone may own any name on it, so
/// a test can speak as logind.
class PrivateBus {
public:
    PrivateBus()
    {
        const fs::path config = scratch.path() / "bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        daemon = std::make_unique<testing::ChildProcess>(std::vector<std::string> {
            "/usr/bin/dbus-daemon", "--nofork", "--nosyslog", "--config-file=" + config.string() });
        const auto deadline = Clock::now() + 10s;
        while (!accepts_connections(socket) && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms); // waiting for the daemon to listen
        }
    }

    std::string address() const { return "unix:path=" + socket.string(); }
    void stop() { daemon->kill(); }

private:
    testing::ScratchDirectory scratch { "vael-bus" };
    const fs::path socket = scratch.path() / "system_bus_socket";
    std::unique_ptr<testing::ChildProcess> daemon;
};

/// A client of the private bus that sends PrepareForSleep, as logind or as an impostor.
class Sender {
public:
    explicit Sender(const std::string& address, bool asLogind)
    {
        EXPECT_GE(sd_bus_new(&bus), 0);
        sd_bus_set_address(bus, address.c_str());
        sd_bus_set_bus_client(bus, 1);
        EXPECT_GE(sd_bus_start(bus), 0);
        if (asLogind) {
            EXPECT_GE(sd_bus_request_name(bus, "org.freedesktop.login1", 0), 0);
        }
    }
    ~Sender() { sd_bus_flush_close_unref(bus); }

    /// Broadcasts PrepareForSleep(goingToSleep), or sends it to `destination` alone.
    void prepareForSleep(bool goingToSleep, const char* destination = nullptr)
    {
        sd_bus_message* message = nullptr;
        EXPECT_GE(sd_bus_message_new_signal(bus, &message, "/org/freedesktop/login1",
                      "org.freedesktop.login1.Manager", "PrepareForSleep"),
            0);
        if (destination) {
            sd_bus_message_set_destination(message, destination);
        }
        sd_bus_message_append(message, "b", goingToSleep ? 1 : 0);
        EXPECT_GE(sd_bus_send(bus, message, nullptr), 0);
        sd_bus_message_unref(message);
        settle();
    }

    /// The unique names of every other client on the bus.
    std::vector<std::string> others()
    {
        sd_bus_message* reply = nullptr;
        std::vector<std::string> names;
        if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "ListNames", nullptr, &reply, "")
            < 0) {
            return names;
        }
        const char* mine = nullptr;
        sd_bus_get_unique_name(bus, &mine);
        sd_bus_message_enter_container(reply, 'a', "s");
        const char* name = nullptr;
        while (sd_bus_message_read(reply, "s", &name) > 0) {
            if (name[0] == ':' && std::string(name) != mine) {
                names.emplace_back(name);
            }
        }
        sd_bus_message_unref(reply);
        return names;
    }

private:
    /// A round trip to the daemon: everything sent before has been routed once it returns.
    void settle()
    {
        sd_bus_message* reply = nullptr;
        sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetId", nullptr, &reply, "");
        sd_bus_message_unref(reply);
    }

    sd_bus* bus = nullptr;
};

/// Runs the monitor's descriptor like the message loop does until `done` holds or the deadline passes.
bool pump_until(SystemResumeMonitor& monitor, const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + 10s;
    while (!done()) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd watched { monitor.fd(), POLLIN, 0 };
        if (::poll(&watched, 1, static_cast<int>(left)) == 1) {
            monitor.dispatch();
        }
    }
    return true;
}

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
    testing::LogCapture log;
    bus.stop();
    ASSERT_TRUE(pump_until(monitor, [&] { return !monitor.listening(); }));
    pollfd watched { monitor.fd(), POLLIN, 0 };
    EXPECT_EQ(::poll(&watched, 1, 0), 0) << "a dead bus must not keep the message loop busy";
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
    SystemBusAddress pointed("unix:path=" + (scratch.path() / "none").string());
    testing::LogCapture log;
    int wakes = 0;
    SystemResumeMonitor monitor([&] { ++wakes; });
    monitor.dispatch();
    EXPECT_FALSE(monitor.listening());
    EXPECT_EQ(monitor.fd(), -1);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("warning No system bus")) << lines[0];
    EXPECT_EQ(wakes, 0);
}

} // namespace
} // namespace qoru::platform
