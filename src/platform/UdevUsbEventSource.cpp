// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UdevUsbEventSource.h"

#include <libudev.h>

#include <string_view>

namespace qoru::platform {

namespace {

std::string_view text(const char* value)
{
    return value ? std::string_view(value) : std::string_view();
}

/// Reads a record and turns it into an event. An arrival's ids may sit on a parent (a hidraw node's
/// HID device and USB interface); a removal is read from the event alone.
void append_event(udev_device* device, std::vector<UsbEvent>& events)
{
    UdevDeviceFields fields;
    fields.action = text(udev_device_get_action(device));
    fields.subsystem = text(udev_device_get_subsystem(device));
    fields.devtype = text(udev_device_get_devtype(device));
    fields.product = text(udev_device_get_property_value(device, "PRODUCT"));
    if (fields.action != "remove") {
        // Parents belong to the child record and are freed with it.
        for (udev_device* parent = udev_device_get_parent(device); parent && fields.product.empty();
             parent = udev_device_get_parent(parent)) {
            fields.product = text(udev_device_get_property_value(parent, "PRODUCT"));
            if (fields.hidId.empty()) {
                fields.hidId = text(udev_device_get_property_value(parent, "HID_ID"));
            }
        }
    }
    if (const auto event = usb_event_from_udev(fields)) {
        events.push_back(*event);
    }
}

} // namespace

UdevUsbEventSource::UdevUsbEventSource()
    : monitor({ { "hidraw", std::nullopt }, { "usb", "usb_device" } }, "USB arrival and removal")
{
}

int UdevUsbEventSource::fd() const
{
    return monitor.fd();
}

std::vector<UsbEvent> UdevUsbEventSource::attached()
{
    std::vector<UsbEvent> events;
    monitor.enumerate([&](udev_device* device) { append_event(device, events); });
    return events;
}

std::vector<UsbEvent> UdevUsbEventSource::take()
{
    std::vector<UsbEvent> events;
    monitor.receive([&](udev_device* device) { append_event(device, events); });
    return events;
}

} // namespace qoru::platform
