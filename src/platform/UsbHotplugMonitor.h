// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UsbEventSource.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qoru::platform {

/// USB arrivals and removals of one maker's devices, read from an event source and handed to one
/// callback.
///
/// Filter: an event whose vendor id is known and differs from `vendorId` is dropped; one without ids
/// ({0, 0}, a removal the system no longer names) is passed on, as is everything when `vendorId` is 0.
/// Product ids are not filtered here.
///
/// Threads: not thread-safe. Create it, watch fd() and call `reportAttached` and `dispatch` on one
/// thread (the message thread); the handler runs inside those calls, on that thread. The handler may
/// destroy the monitor: the events not yet delivered are then dropped.
///
/// Use from the message thread: `juce::LinuxEventLoop::registerFdCallback(monitor.fd(), [&](int) {
/// monitor.dispatch(); })` when fd() is not -1 (unregister it before destroying the monitor), and post
/// one `reportAttached()` so the devices already attached arrive once the loop runs.
class UsbHotplugMonitor {
public:
    using Handler = std::function<void(const UsbEvent&)>;

    UsbHotplugMonitor(std::unique_ptr<UsbEventSource> source, std::uint16_t vendorId, Handler handler);
    ~UsbHotplugMonitor();

    UsbHotplugMonitor(const UsbHotplugMonitor&) = delete;
    UsbHotplugMonitor& operator=(const UsbHotplugMonitor&) = delete;

    /// The system's source: udev's hidraw and USB devices (see `UdevUsbEventSource`).
    static std::unique_ptr<UsbEventSource> systemSource();

    /// Readable while events wait for `dispatch`; -1 when the source reports nothing.
    int fd() const;

    /// Reports each device of the vendor attached now as an arrival.
    void reportAttached();

    /// Reports every waiting event that passes the filter; returns at once when there is none.
    void dispatch();

    /// Whether the monitor lets the event through (see the class comment). Pure.
    static bool passes(const UsbEvent& event, std::uint16_t vendorId);

private:
    void deliver(const std::vector<UsbEvent>& events);

    std::unique_ptr<UsbEventSource> source;
    const std::uint16_t vendorId;
    Handler handler;
    std::shared_ptr<bool> alive;
};

} // namespace qoru::platform
