// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UsbEvent.h"

#include <vector>

namespace qoru::platform {

/// Where USB arrivals and removals come from: the system's udev (`UdevUsbEventSource`) or a test's own
/// pushes (`PushedUsbEventSource`). Read through `UsbHotplugMonitor`.
class UsbEventSource {
public:
    virtual ~UsbEventSource() = default;

    /// Readable while events are waiting to be taken; -1 when the source can report none.
    virtual int fd() const = 0;

    /// The devices attached now, as arrivals, in the system's order. Unfiltered.
    virtual std::vector<UsbEvent> attached() = 0;

    /// Every event waiting now, oldest first; empty (without waiting) when there is none. Unfiltered.
    virtual std::vector<UsbEvent> take() = 0;
};

} // namespace qoru::platform
