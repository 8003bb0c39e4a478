// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace qoru::platform {

/// Tells when the computer has woken from sleep: systemd-logind's PrepareForSleep(false) signal on the
/// system bus (the bus named by DBUS_SYSTEM_BUS_ADDRESS, else the standard one).
///
/// Only a broadcast from the owner of "org.freedesktop.login1" counts: the bus delivers the broadcast
/// only from the name's owner, and a signal sent to this process alone, which any client of the bus
/// could send, is ignored. PrepareForSleep(true), the way into sleep, is ignored too.
///
/// Without a system bus (containers, CI) one warning is logged, fd() is -1 and no wake is reported.
/// When the bus goes away later one warning is logged and the monitor goes quiet; fd() stays valid
/// and simply never becomes readable again, so a watcher need not react.
///
/// Threads: not thread-safe. Create it, watch fd() and call `dispatch` on one thread (the message
/// thread): `juce::LinuxEventLoop::registerFdCallback(monitor.fd(), [&](int) { monitor.dispatch(); })`
/// when fd() is not -1, unregistered before the monitor is destroyed. `resumed` runs inside
/// `dispatch`, once per wake, and must not destroy the monitor.
class SystemResumeMonitor {
public:
    explicit SystemResumeMonitor(std::function<void()> resumed);
    ~SystemResumeMonitor();

    SystemResumeMonitor(const SystemResumeMonitor&) = delete;
    SystemResumeMonitor& operator=(const SystemResumeMonitor&) = delete;

    /// Readable when bus traffic waits for `dispatch` (also once right after construction); -1 when
    /// there is no system bus.
    int fd() const { return pollFd; }

    /// Whether the monitor is connected to the bus and listening.
    bool listening() const { return bus != nullptr; }

    /// Handles all waiting bus traffic; returns at once when there is none.
    void dispatch();

private:
    void onPrepareForSleep(sd_bus_message* message);
    void watchBus();
    void disconnect(int error);

    std::function<void()> resumed;
    sd_bus* bus = nullptr;
    sd_bus_slot* match = nullptr;
    int pollFd = -1;
    int busFd = -1;
    int kickFd = -1;
};

} // namespace qoru::platform
