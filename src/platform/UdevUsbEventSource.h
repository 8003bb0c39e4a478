// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UdevMonitor.h"
#include "platform/UsbEventSource.h"

namespace qoru::platform {

/// USB arrivals and removals from udev: hidraw nodes and whole USB devices. One plug therefore gives
/// several reports (the USB device and each of its HID interfaces). An arrival's id is read from the
/// record or its parents; a removal's only from the event's own PRODUCT property, since the parents
/// are gone by then, so a hidraw removal comes as {0, 0}. Without udev (a container) one warning is
/// logged, fd() is -1 and nothing is reported. Not thread-safe: create, watch and read on one thread.
class UdevUsbEventSource final : public UsbEventSource {
public:
    UdevUsbEventSource();

    int fd() const override;
    std::vector<UsbEvent> attached() override;
    std::vector<UsbEvent> take() override;

private:
    UdevMonitor monitor;
};

} // namespace qoru::platform
