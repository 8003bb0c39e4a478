// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UsbEvent.h"

#include <charconv>
#include <vector>

namespace qoru::platform {

namespace {

// Turns the text fields of a udev record into a USB arrival or removal. usb_event_from_udev first
// drops records and actions that do not count, then looks for an id in PRODUCT and after that in
// HID_ID. Both are split at their separator, empty parts included, and read as strict hexadecimal.
// An id that does not parse never drops the event.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

/// A hexadecimal number of 1 to `maxDigits` digits that fits 16 bits; none otherwise.
std::optional<std::uint16_t> hex16(std::string_view text, std::size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits) {
        return std::nullopt;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The end check refuses trailing characters, as in "12g4". Eight digits can exceed 16 bits:
    // "00001234" gives 0x1234, "00011234" is refused.
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

std::optional<UsbId> id_from(std::string_view vendor, std::string_view product, std::size_t maxDigits)
{
    const auto v = hex16(vendor, maxDigits);
    const auto p = hex16(product, maxDigits);
    if (!v || !p) {
        return std::nullopt;
    }
    return UsbId { *v, *p };
}

} // namespace

std::optional<UsbId> usb_id_from_product_property(std::string_view text)
{
    const auto parts = split(text, '/');
    // "1234/abcd/100" gives 0x1234 and 0xABCD; the third part must be there but is not read.
    if (parts.size() != 3) {
        return std::nullopt;
    }
    return id_from(parts[0], parts[1], 4);
}

std::optional<UsbId> usb_id_from_hid_id(std::string_view text)
{
    const auto parts = split(text, ':');
    // The first part only has to be a hexadecimal number of at most 16 bits; its value is not
    // used.
    if (parts.size() != 3 || !hex16(parts[0], 8)) {
        return std::nullopt;
    }
    return id_from(parts[1], parts[2], 8);
}

std::optional<UsbEvent> usb_event_from_udev(const UdevDeviceFields& fields)
{
    const bool reported
        = fields.subsystem == "hidraw" || (fields.subsystem == "usb" && fields.devtype == "usb_device");
    if (!reported) {
        return std::nullopt;
    }
    UsbEvent event;
    // Enumerated records carry no action, so devices already present count as added.
    if (fields.action.empty() || fields.action == "add") {
        event.kind = UsbEvent::Kind::added;
    } else if (fields.action == "remove") {
        event.kind = UsbEvent::Kind::removed;
    } else {
        return std::nullopt; // bind, unbind, change, move: the device itself stays as it was
    }
    // PRODUCT wins when both parse; when neither does, the event keeps its default id.
    if (const auto id = usb_id_from_product_property(fields.product)) {
        event.id = *id;
    } else if (const auto hid = usb_id_from_hid_id(fields.hidId)) {
        event.id = *hid;
    }
    return event;
}

} // namespace qoru::platform
