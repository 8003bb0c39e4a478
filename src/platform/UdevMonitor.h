// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct udev;
struct udev_device;
struct udev_monitor;

namespace qoru::platform {

/// The udev device records of some subsystems: those present now (enumeration) and those that come
/// and go (a netlink monitor of the udev daemon's events, whose file descriptor can be watched).
/// Not thread-safe: one thread creates, watches and reads it. Used by the platform's hot-plug layers.
class UdevMonitor {
public:
    struct Match {
        std::string subsystem;
        std::optional<std::string> devtype; ///< none: every record of the subsystem
    };

    /// Opens udev and its monitor for the matches. When udev or the monitor cannot be had, one warning
    /// names `purpose` and the object reports nothing (fd() is -1).
    UdevMonitor(std::vector<Match> matches, std::string purpose);
    ~UdevMonitor();

    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    /// Readable when events are waiting; -1 when there is no monitor.
    int fd() const;

    /// Calls `visit` with every event waiting now, in order; returns without waiting when there is none.
    void receive(const std::function<void(udev_device*)>& visit);

    /// Calls `visit` with every record present now of the matched subsystems (devtypes are not
    /// applied here: `visit` sees them).
    void enumerate(const std::function<void(udev_device*)>& visit) const;

private:
    struct UdevDeleter {
        void operator()(udev* context) const;
    };
    struct MonitorDeleter {
        void operator()(udev_monitor* monitor) const;
    };

    std::vector<Match> matches;
    std::unique_ptr<udev, UdevDeleter> context;
    std::unique_ptr<udev_monitor, MonitorDeleter> monitor;
};

} // namespace qoru::platform
