// SPDX-License-Identifier: GPL-3.0-or-later
// The VX facade's fixed answers and what it does before any amplifier is connected.

#include "device/VaelDeviceVX.h"
#include "../base/LogCapture.h"
#include "device_types/PresetNameVX.h"
#include "hid/SimHidRegistry.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using qoru::vael::interface::DeviceSpecificModel;
using qoru::vael::interface::VaelDeviceVX;

TEST(VaelDeviceVX, AnswersTheSeriesCapabilities)
{
    const auto guitar = std::make_shared<VaelDeviceVX>(DeviceSpecificModel::BrantorVX25);
    const auto bass = std::make_shared<VaelDeviceVX>(DeviceSpecificModel::DravikVX25);
    const auto big = std::make_shared<VaelDeviceVX>(DeviceSpecificModel::BrantorVX50);

    EXPECT_EQ(guitar->totalSlots(), 60);
    EXPECT_EQ(guitar->maxPresetNameLength(), 16);
    EXPECT_EQ(guitar->allowedPresetNameChars().size(), 63u);
    EXPECT_EQ(guitar->qaSlotsCount(), 2);
    EXPECT_EQ(bass->qaSlotsCount(), 2);
    EXPECT_EQ(big->qaSlotsCount(), 8);

    // Only the exact id "amp" cannot be bypassed.
    EXPECT_FALSE(guitar->canBypassEffect("amp"));
    EXPECT_TRUE(guitar->canBypassEffect("AMP"));
    EXPECT_TRUE(guitar->canReplaceNode("reverb"));
    EXPECT_FALSE(guitar->canMoveNode("reverb"));
    EXPECT_FALSE(guitar->canDeleteNode("reverb"));
    EXPECT_FALSE(guitar->canAddNode());
    EXPECT_TRUE(guitar->availableNodeTypesForAdd().empty());

    // The guitar family has a reverb category, the bass family an eq one instead.
    EXPECT_FALSE(guitar->availableNodeTypesForReplacement("reverb").empty());
    EXPECT_TRUE(bass->availableNodeTypesForReplacement("reverb").empty());
    EXPECT_FALSE(bass->availableNodeTypesForReplacement("eq").empty());
    EXPECT_FALSE(guitar->availableNodeTypesForReplacement("amp").empty());
    EXPECT_TRUE(guitar->availableNodeTypesForReplacement("Reverb").empty());

    EXPECT_FALSE(guitar->emptyPresetAmpTalsenId().empty());
    EXPECT_NE(guitar->emptyPresetAmpTalsenId(), bass->emptyPresetAmpTalsenId());
    EXPECT_EQ(guitar->factoryPresets().size(), 100u);
    EXPECT_EQ(bass->factoryPresets().size(), 86u);

    // No version reported yet: the stream's empty text reads as 0.0.0.0.
    EXPECT_EQ(guitar->firmwareVersion(), qoru::Version());
}

// Until the amplifier tells its version there is none to read: a new facade logs nothing about it.
TEST(VaelDeviceVX, ReadsNoVersionBeforeTheAmplifierTellsOne)
{
    qoru::testing::LogCapture log;
    const auto device = std::make_shared<VaelDeviceVX>(DeviceSpecificModel::BrantorVX50);
    // The stream's empty start reaches the facade on the device model's thread.
    EXPECT_TRUE(qoru::test::eventually([&] { return device->firmwareVersion() == qoru::Version(); }));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("Version text"), std::string::npos) << line;
}

// The factory presets are parsed off the connection path, when first asked for.
TEST(VaelDeviceVX, FactoryPresetsAreParsedOnFirstUse)
{
    const auto device = std::make_shared<VaelDeviceVX>(DeviceSpecificModel::BrantorVX25);
    device->loadFactoryPresets(qoru::vael::interface::Device::BrantorVX);
    ASSERT_EQ(device->factoryPresets().size(), 100u);
    try {
        device->loadFactoryPresets(qoru::vael::interface::Device::BrantorPW);
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "VaelDeviceVX::loadFactoryPresets incorrect device type");
    }
    EXPECT_EQ(device->factoryPresets().size(), 100u) << "a refused reload keeps the presets";
}

TEST(VaelDeviceVX, RefusesAModelOfAnotherFamily)
{
    EXPECT_THROW(VaelDeviceVX(DeviceSpecificModel::BrantorVX25Update), std::runtime_error);
    const auto device = std::make_shared<VaelDeviceVX>(DeviceSpecificModel::BrantorVX40s);
    try {
        device->loadProductProfile(qoru::vael::interface::Device::BrantorPW);
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "VaelDeviceVX::loadProductProfile incorrect device type");
    }
    // The previous profile stays.
    EXPECT_FALSE(device->availableNodeTypesForReplacement("amp").empty());
}

} // namespace
