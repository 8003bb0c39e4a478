// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UsbHotplugMonitor.h"

#include "platform/UdevUsbEventSource.h"

#include <stdexcept>

namespace qoru::platform {

// Puts a vendor filter and one callback on top of an event source it owns. Attached devices and
// waiting events share one delivery loop, which calls the handler in the source's order. A shared
// flag, cleared by the destructor, tells that loop when the handler has destroyed the monitor.
UsbHotplugMonitor::UsbHotplugMonitor(
    std::unique_ptr<UsbEventSource> eventSource, std::uint16_t vendor, Handler onEvent)
    : source(std::move(eventSource))
    , vendorId(vendor)
    , handler(std::move(onEvent))
    , alive(std::make_shared<bool>(true))
{
    if (!source || !handler) {
        throw std::invalid_argument("UsbHotplugMonitor needs a source and a handler");
    }
}

UsbHotplugMonitor::~UsbHotplugMonitor()
{
    *alive = false;
}

std::unique_ptr<UsbEventSource> UsbHotplugMonitor::systemSource()
{
    return std::make_unique<UdevUsbEventSource>();
}

int UsbHotplugMonitor::fd() const
{
    return source->fd();
}

void UsbHotplugMonitor::reportAttached()
{
    deliver(source->attached());
}

void UsbHotplugMonitor::dispatch()
{
    deliver(source->take());
}

bool UsbHotplugMonitor::passes(const UsbEvent& event, std::uint16_t vendor)
{
    // With vendor 0x3c1d, events from 0x3c1d and 0 pass and one from 0x1234 is dropped.
    return vendor == 0 || event.id.vendorId == 0 || event.id.vendorId == vendor;
}

void UsbHotplugMonitor::deliver(const std::vector<UsbEvent>& events)
{
    // The handler may end this object; the flag outlives it for the rest of the loop.
    const std::shared_ptr<bool> living = alive;
    // A copy, because a handler that destroys the monitor destroys the member while it is still
    // running.
    const Handler call = handler;
    for (const UsbEvent& event : events) {
        // Tested before `vendorId` is read below, since that member is gone once the flag is
        // false.
        if (!*living) {
            return;
        }
        if (passes(event, vendorId)) {
            call(event);
        }
    }
}

} // namespace qoru::platform
