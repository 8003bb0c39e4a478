// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Version.h"
#include "device_types/DeviceInfo.h"
#include "device_types/DeviceSpecificModel.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// The lowest firmware version a model runs with this editor, for the firmware update flows:
// "2.1.4" for the Brantor VX25, Brantor VX50 and Dravik VX25; for the Brantor VX40s "1.0.4" on
// firmware 0.x or 1.x and "2.0.0" on 2.x, which needs the connected amplifier's version (`firmware`);
// empty for any other model, a VX40s on 3.x or later, or a VX40s without a connected amplifier.
std::string firmware_min_version(interface::DeviceSpecificModel model, std::optional<qoru::Version> firmware);

// A firmware file the user chose, read and checked before anything is sent to an amplifier: the
// bytes the update writes are the bytes checked (the file is read once), and the amplifier they
// go to is the one amplifier in firmware-update mode, whose model the flasher checks again against
// the device it opens.
struct FirmwareFile {
    // Far above the image of any of the amplifiers; a larger file is not a firmware image.
    static constexpr std::size_t maxBytes = 8u * 1024u * 1024u;

    // The file's bytes, or why it cannot be an image: missing, not a regular file, empty, larger
    // than maxBytes, or not readable whole.
    struct Image {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    static Image read(const juce::File& file);

    // The amplifier the update is for, among the amplifiers in firmware-update mode: the single
    // one, or why there is none to update (none, or several).
    struct Target {
        std::optional<interface::DeviceInfo> device;
        std::string error;
    };
    static Target target(const std::vector<interface::DeviceInfo>& updateModeDevices);

    static constexpr char noAmplifierText[] = "No amplifier in firmware mode was found. Please reboot your "
                                              "amp into firmware mode, and try again.";
    static constexpr char severalAmplifiersText[]
        = "Only 1 amplifer may be upgraded at once. Please disconnect all other amplifiers.";
};

} // namespace qoru::vael::ui
