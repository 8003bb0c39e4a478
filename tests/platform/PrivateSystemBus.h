// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private D-Bus daemon standing in for the system bus, and a client that speaks on it as logind
// (or as an impostor): what tests of the wake-from-sleep monitor and its users run against.

#include "../base/ScopedEnv.h"
#include "ChildProcess.h"
#include "ScratchDirectory.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qoru::testing {

/// Points the system bus somewhere for the lifetime of the object.
class SystemBusAddress : public ScopedEnv {
public:
    explicit SystemBusAddress(const std::string& address)
        : ScopedEnv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str())
    {
    }
};

inline bool accepts_connections(const std::filesystem::path& socket)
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
        const std::filesystem::path config = scratch.path() / "bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        daemon = std::make_unique<ChildProcess>(std::vector<std::string> {
            "/usr/bin/dbus-daemon", "--nofork", "--nosyslog", "--config-file=" + config.string() });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!accepts_connections(socket) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // waiting for the daemon to listen
        }
    }

    std::string address() const { return "unix:path=" + socket.string(); }
    void stop() { daemon->kill(); }

private:
    ScratchDirectory scratch { "vael-bus" };
    const std::filesystem::path socket = scratch.path() / "system_bus_socket";
    std::unique_ptr<ChildProcess> daemon;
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

} // namespace qoru::testing
