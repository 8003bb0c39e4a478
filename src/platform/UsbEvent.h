// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qoru::platform {

/// A USB device's vendor and product id. {0, 0} when the system no longer says which device it was.
struct UsbId {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;

    friend bool operator==(const UsbId&, const UsbId&) = default;
};

/// A device attached (`added`, also for devices already attached when watching starts) or removed.
struct UsbEvent {
    enum class Kind { added, removed };

    Kind kind = Kind::added;
    UsbId id;

    friend bool operator==(const UsbEvent&, const UsbEvent&) = default;
};

/// What one udev device record says, as far as hot-plug reporting needs it. Every text is empty when
/// the record does not have it.
struct UdevDeviceFields {
    std::string_view action; ///< "add", "remove", "bind", ...; empty for a device found by enumeration
    std::string_view subsystem; ///< "hidraw" or "usb" for the devices reported
    std::string_view devtype; ///< "usb_device" for a whole USB device, "usb_interface" for one interface
    std::string_view product; ///< PRODUCT property: vendor/product/release in hexadecimal, "3c1d/37/100"
    std::string_view
        hidId; ///< HID_ID property of the HID parent: bus:vendor:product, "0003:00003C1D:00000037"
};

/// The event a udev record stands for: arrivals from "add" and from enumerated records, removals from
/// "remove", of hidraw nodes and of whole USB devices (interfaces and every other action give none).
/// The id is read from `product`, else from `hidId`, else it is {0, 0}; a field that is malformed or
/// out of range counts as missing. Pure.
std::optional<UsbEvent> usb_event_from_udev(const UdevDeviceFields& fields);

/// The vendor and product of a PRODUCT property ("vvvv/pppp/rrrr", hexadecimal without 0x, one to four
/// digits each; the release part is not read); none when it does not have that form.
std::optional<UsbId> usb_id_from_product_property(std::string_view text);

/// The vendor and product of a HID_ID property ("bbbb:vvvvvvvv:pppppppp", hexadecimal); none when it
/// does not have that form or a value does not fit 16 bits.
std::optional<UsbId> usb_id_from_hid_id(std::string_view text);

} // namespace qoru::platform
