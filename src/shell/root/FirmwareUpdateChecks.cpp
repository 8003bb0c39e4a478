// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/root/FirmwareUpdateChecks.h"

#include <fstream>
#include <string>

namespace qoru::vael::ui {

// Answers three questions of a firmware update: the lowest version for a model, whether the chosen
// file can be used, and which amplifier receives it. The functions share no state and do not call
// each other. read() and target() report a failure as a text in error, with no bytes or no device
// beside it; on success error stays empty.
std::string firmware_min_version(interface::DeviceSpecificModel model, std::optional<qoru::Version> firmware)
{
    using Model = interface::DeviceSpecificModel;
    switch (model) {
    case Model::BrantorVX25:
    case Model::BrantorVX50:
    case Model::DravikVX25:
        return "2.1.4";
    case Model::BrantorVX40s:
        if (!firmware)
            return {};
        if (firmware->major <= 1)
            return "1.0.4";
        if (firmware->major == 2)
            return "2.0.0";
        return {};
    default:
        return {};
    }
}

FirmwareFile::Image FirmwareFile::read(const juce::File& file)
{
    Image image;
    const auto name = "\"" + file.getFileName().toStdString() + "\"";
    if (!file.existsAsFile()) {
        image.error = "The firmware file " + name + " cannot be read.";
        return image;
    }
    const auto size = file.getSize();
    if (size <= 0) {
        image.error = "The firmware file " + name + " is empty.";
        return image;
    }
    // size is positive here, so the cast to unsigned cannot wrap.
    if (static_cast<std::uint64_t>(size) > maxBytes) {
        image.error = "The file " + name + " is too large to be an amplifier firmware.";
        return image;
    }
    // Read at most one byte beyond the limit: a file that grew since its size was read is caught
    // without reading it whole.
    std::ifstream in(file.getFullPathName().toStdString(), std::ios::binary);
    std::vector<std::uint8_t> bytes(maxBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // A file within the limit ends before the buffer is full: 8388608 bytes set eof and pass,
    // while 8388609 fill the buffer without eof and are refused. A file that does not open gives
    // got 0.
    if (!in.eof() || got == 0 || got > maxBytes) {
        image.error = got > maxBytes ? "The file " + name + " is too large to be an amplifier firmware."
                                     : "The firmware file " + name + " cannot be read.";
        return image;
    }
    bytes.resize(got);
    image.bytes = std::move(bytes);
    return image;
}

FirmwareFile::Target FirmwareFile::target(const std::vector<interface::DeviceInfo>& updateModeDevices)
{
    using Model = interface::DeviceSpecificModel;
    Target target;
    std::size_t count = 0;
    for (const auto& device : updateModeDevices) {
        // Relies on the update-mode models standing together in the enum, between the two named
        // here.
        if (device.model < Model::BrantorVX25Update || device.model > Model::DravikVX25Update)
            continue;
        ++count;
        target.device = device;
    }
    if (count != 1) {
        // With several matches device holds the last one, so it is emptied: the caller gets either
        // a device or an error.
        target.device.reset();
        target.error = count == 0 ? noAmplifierText : severalAmplifiersText;
    }
    return target;
}

} // namespace qoru::vael::ui
