// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/firmware/HidFirmwareFlasher.h"

#include <utility>

namespace qoru::vael::ui {

// Passes each call of the dialog's flasher interface straight to the HID flasher held as a member,
// adding no checks or locking, so blocking and exceptions are those of that flasher.
HidFirmwareFlasher::HidFirmwareFlasher(
    std::chrono::milliseconds startReplyTimeout, std::chrono::milliseconds packetReplyTimeout)
    : flasher_(startReplyTimeout, packetReplyTimeout)
{
}

HidFirmwareFlasher::~HidFirmwareFlasher() = default;

void HidFirmwareFlasher::progressCallback(std::function<void(float)> callback)
{
    // Replaces the previous callback; the dialog passes an empty function to detach its own.
    flasher_.progressCallback = std::move(callback);
}

void HidFirmwareFlasher::flashFromFile(const std::string& path, Model model)
{
    flasher_.flashFromFile(path, model);
}

void HidFirmwareFlasher::flashFromData(const std::uint8_t* data, std::size_t size, Model model)
{
    flasher_.flashFromData(data, size, model);
}

void HidFirmwareFlasher::flashBundled(std::span<const std::uint8_t> image, Model model)
{
    flasher_.flashBundled(image, model);
}

void HidFirmwareFlasher::requestStop()
{
    flasher_.requestStop();
}

} // namespace qoru::vael::ui
