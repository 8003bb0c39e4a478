// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UsbEvent.h"
#include "platform/UsbEventSource.h"
#include "toolkit/signal/Signal.h"

#include <memory>
#include <vector>

namespace qoru {

// Tells the device state that a USB device of interest was attached or removed, so that the
// amplifier lists are enumerated again without polling.
//
// Watched ids: a device matches an entry when the entry's vendor id is 0 or its own, and the entry's
// product id is 0 or its own ({0, 0} matches every device). Arrivals are reported for matching
// devices, and once for every matching device already attached when the message loop first runs
// after construction; a device with several interfaces, or seen both as a USB device and as a HID
// node, is reported more than once. Removals are reported for matching devices and for devices the
// system no longer names ({0, 0}), which may have been one of them.
//
// The events come from the system's udev (the hidraw and usb subsystems) or, in tests, from the
// source given to the constructor (platform::PushedUsbEventSource). Its descriptor is watched on the
// JUCE message thread, where the signals are emitted.
//
// Threads: create, use and destroy on the message thread. After destruction nothing is delivered,
// not even what was already waiting. A slot may destroy the observer.
class UsbObserver {
public:
    using UsbId = platform::UsbId;

    // Starts observing the system's devices at once.
    explicit UsbObserver(std::vector<UsbId> ids);
    // Starts observing the devices `source` reports.
    UsbObserver(std::vector<UsbId> ids, std::unique_ptr<platform::UsbEventSource> source);
    ~UsbObserver();

    UsbObserver(const UsbObserver&) = delete;
    UsbObserver& operator=(const UsbObserver&) = delete;

    vael::ui::Signal<void(const UsbId&)> deviceAdded;
    vael::ui::Signal<void(const UsbId&)> deviceRemoved;

    // Whether some entry of `ids` has vendor id 0 or the vendor id of `id`. Pure.
    static bool contains_match(const std::vector<UsbId>& ids, const UsbId& id);

    // Whether `id` matches an entry of `ids` by vendor and product (see the class comment). Pure.
    static bool matches(const std::vector<UsbId>& ids, const UsbId& id);

private:
    struct impl;
    std::unique_ptr<impl> pimpl;
};

} // namespace qoru
