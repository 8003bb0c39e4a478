// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UsbEventSource.h"

#include <deque>
#include <memory>
#include <mutex>

namespace qoru::platform {

/// A USB event source that reports what it is told: the test seam behind `UsbHotplugMonitor`. Its fd
/// (an eventfd) becomes readable when an event is pushed, so a watcher sees pushed events exactly as
/// it sees the system's. `push` and `setAttached` may be called from any thread.
class PushedUsbEventSource final : public UsbEventSource {
public:
    PushedUsbEventSource();
    ~PushedUsbEventSource() override;

    PushedUsbEventSource(const PushedUsbEventSource&) = delete;
    PushedUsbEventSource& operator=(const PushedUsbEventSource&) = delete;

    /// Queues an event for the next `take` and makes fd() readable.
    void push(UsbEvent event);

    /// The devices `attached()` reports from now on.
    void setAttached(std::vector<UsbId> ids);

    int fd() const override;
    std::vector<UsbEvent> attached() override;
    std::vector<UsbEvent> take() override;

    /// A source for a monitor to own that reads `shared`: whoever pushes keeps a (weak) reference to
    /// `shared` and can feed it for as long as the monitor lives.
    static std::unique_ptr<UsbEventSource> sharing(std::shared_ptr<PushedUsbEventSource> shared);

private:
    const int eventFd;
    mutable std::mutex mutex;
    std::deque<UsbEvent> pending;
    std::vector<UsbId> present;
};

} // namespace qoru::platform
