// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated amplifier's firmware-update mode on its own, written to through hidapi: it must
// refuse what a real loader would, or flasher faults would pass unseen.
#include "amp/MarkedTestImage.h"
#include "amp/SimAmp.h"
#include "hid/SimHidRegistry.h"

#include <hidapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using qoru::sim::AmpModel;
using qoru::sim::FirmwareUpdateAmp;
using qoru::sim::MarkedTestImage;
using qoru::sim::SimAmp;
using qoru::sim::SimHidRegistry;
using Status = FirmwareUpdateAmp::Status;
using Bytes = std::vector<std::uint8_t>;

Bytes packet(std::uint8_t commandCode, std::uint8_t sequence = 0, const Bytes& data = {})
{
    Bytes bytes(56, 0x00);
    bytes[1] = commandCode;
    bytes[2] = 0x03;
    bytes[3] = sequence;
    bytes[4] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), bytes.begin() + 5);
    return bytes;
}

TEST(FirmwareUpdateAmpTest, RefusesPacketsOutOfProtocolAndUnmarkedImages)
{
    SimHidRegistry::instance().reset();
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    hid_device* device = hid_open(plugged.device->info().vendorId, 0x33, nullptr);
    ASSERT_NE(device, nullptr);
    const Bytes marked = MarkedTestImage::make(32);
    const Bytes unmarked(32, 0x11);
    Bytes badMarker = packet(0x02);
    badMarker[2] = 0x07;
    Bytes overlong = packet(0x03, 0, Bytes(4, 1));
    overlong[4] = 60;

    const std::vector<std::pair<Bytes, Status>> script {
        { packet(0x03, 0, marked), Status::NotStarted },
        { packet(0x04), Status::NotStarted },
        { badMarker, Status::UnknownCommand },
        { packet(0x09), Status::UnknownCommand },
        { packet(0x02), Status::Accepted },
        { packet(0x03, 1, unmarked), Status::OutOfSequence },
        { packet(0x03, 0, {}), Status::BadLength },
        { overlong, Status::BadLength },
        { packet(0x03, 0, unmarked), Status::Accepted },
        { packet(0x04), Status::ImageRejected },
        { packet(0x02), Status::Accepted },
        { packet(0x03, 0, marked), Status::Accepted },
        { packet(0x04), Status::Accepted },
        { Bytes { 0x00 }, Status::UnknownCommand },
    };
    for (const auto& [bytes, status] : script) {
        ASSERT_EQ(hid_write(device, bytes.data(), bytes.size()), static_cast<int>(bytes.size()));
        unsigned char reply[64] = {};
        ASSERT_EQ(hid_read_timeout(device, reply, sizeof reply, 0), 64);
        EXPECT_EQ(reply[2], static_cast<std::uint8_t>(status))
            << "command " << int(bytes.size() > 1 ? bytes[1] : 0);
    }
    EXPECT_TRUE(plugged.amp->imageVerified());
    EXPECT_EQ(plugged.amp->receivedImage(), marked);
    hid_close(device);
    SimHidRegistry::instance().reset();
}

} // namespace
