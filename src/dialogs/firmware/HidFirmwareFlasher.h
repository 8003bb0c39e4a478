// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device/HIDFlasher.h"
#include "dialogs/firmware/FirmwareFlasher.h"

#include <chrono>

namespace qoru::vael::ui {

// The editor's flasher: the device layer's HID flasher behind the dialog's interface. The reply
// time-outs are the flasher's own unless given (tests shorten them).
class HidFirmwareFlasher final : public FirmwareFlasher {
public:
    HidFirmwareFlasher(std::chrono::milliseconds startReplyTimeout = HIDFlasher::defaultStartReplyTimeout,
        std::chrono::milliseconds packetReplyTimeout = HIDFlasher::defaultPacketReplyTimeout);
    ~HidFirmwareFlasher() override;

    void progressCallback(std::function<void(float)> callback) override;
    void flashFromFile(const std::string& path, Model model) override;
    void flashFromData(const std::uint8_t* data, std::size_t size, Model model) override;
    void flashBundled(std::span<const std::uint8_t> image, Model model) override;
    void requestStop() override;

private:
    HIDFlasher flasher_;
};

} // namespace qoru::vael::ui
