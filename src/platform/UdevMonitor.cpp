// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UdevMonitor.h"

#include <libudev.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>

namespace qoru::platform {

void UdevMonitor::UdevDeleter::operator()(udev* value) const
{
    udev_unref(value);
}

void UdevMonitor::MonitorDeleter::operator()(udev_monitor* value) const
{
    udev_monitor_unref(value);
}

UdevMonitor::UdevMonitor(std::vector<Match> wanted, std::string purpose)
    : matches(std::move(wanted))
    , context(udev_new())
{
    if (!context) {
        SPDLOG_WARN("udev is not available ({}): {} is not reported", std::strerror(errno), purpose);
        return;
    }
    // "udev" rather than "kernel": the daemon's events come after its rules ran, so a new hidraw node
    // already carries the access the rules give it.
    monitor.reset(udev_monitor_new_from_netlink(context.get(), "udev"));
    if (!monitor) {
        SPDLOG_WARN("no udev monitor ({}): {} is not reported", std::strerror(errno), purpose);
        return;
    }
    for (const Match& match : matches) {
        udev_monitor_filter_add_match_subsystem_devtype(
            monitor.get(), match.subsystem.c_str(), match.devtype ? match.devtype->c_str() : nullptr);
    }
    if (const int error = udev_monitor_enable_receiving(monitor.get()); error < 0) {
        SPDLOG_WARN(
            "the udev monitor cannot receive ({}): {} is not reported", std::strerror(-error), purpose);
        monitor.reset();
    }
}

UdevMonitor::~UdevMonitor() = default;

int UdevMonitor::fd() const
{
    return monitor ? udev_monitor_get_fd(monitor.get()) : -1;
}

void UdevMonitor::receive(const std::function<void(udev_device*)>& visit)
{
    if (!monitor) {
        return;
    }
    // The monitor's socket does not block: a null record means nothing more is waiting.
    while (udev_device* device = udev_monitor_receive_device(monitor.get())) {
        visit(device);
        udev_device_unref(device);
    }
}

void UdevMonitor::enumerate(const std::function<void(udev_device*)>& visit) const
{
    if (!context) {
        return;
    }
    udev_enumerate* list = udev_enumerate_new(context.get());
    if (!list) {
        return;
    }
    for (const Match& match : matches) {
        udev_enumerate_add_match_subsystem(list, match.subsystem.c_str());
    }
    if (udev_enumerate_scan_devices(list) >= 0) {
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list))
        {
            // A record that vanished between the scan and here is skipped.
            if (udev_device* device
                = udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry))) {
                visit(device);
                udev_device_unref(device);
            }
        }
    }
    udev_enumerate_unref(list);
}

} // namespace qoru::platform
