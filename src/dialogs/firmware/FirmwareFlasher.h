// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/DeviceSpecificModel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qoru::vael::ui {

// What the firmware update dialog needs of a flasher: one update at a time, run on the dialog's
// worker thread. HidFirmwareFlasher is the editor's (the HID flasher of the device layer).
//
// Each flash call blocks until the image is written and finished (normal return) or throws; a
// stop asked for with requestStop() lands between two packets and makes the call throw
// FlashStopped, unless every data packet was already written, in which case the update finishes
// normally. `model` names the amplifier the image is for (either of its two values).
//
// Threads: the flash calls and the progress callback run on the worker; requestStop() may be
// called from any thread while a flash call runs.
class FirmwareFlasher {
public:
    using Model = interface::DeviceSpecificModel;

    virtual ~FirmwareFlasher() = default;

    // Called on the worker with the fraction of the image sent, 0 to 1.
    virtual void progressCallback(std::function<void(float)> callback) = 0;
    virtual void flashFromFile(const std::string& path, Model model) = 0;
    // Throws std::invalid_argument for null data or a size of 0.
    virtual void flashFromData(const std::uint8_t* data, std::size_t size, Model model) = 0;
    // The image this build carries for the model; an empty one throws the text that says so.
    virtual void flashBundled(std::span<const std::uint8_t> image, Model model) = 0;
    virtual void requestStop() = 0;
};

} // namespace qoru::vael::ui
