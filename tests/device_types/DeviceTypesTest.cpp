// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_types/AmpIndex.h"
#include "device_types/Conversions.h"
#include "device_types/DeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qoru::vael::interface::AmpIndex;
using qoru::vael::interface::Device;
using qoru::vael::interface::DeviceInfo;
using qoru::vael::interface::DeviceSpecificModel;
namespace conversions = qoru::vael::interface::conversions;

TEST(ModelToFamily, EveryModelNumberMapsToItsFamily)
{
    // The model is a plain int so that the table can also hold numbers with no enumerator, such as
    // -1 and 1000.
    struct Case {
        int model;
        Device family;
    };
    const std::vector<Case> cases {
        { 0, Device::BrantorPW },
        { 4, Device::BrantorPW },
        { 5, Device::Dravik },
        { 6, Device::Dravik },
        { 7, Device::BrantorVX },
        { 8, Device::BrantorVX },
        { 9, Device::BrantorVX },
        { 10, Device::DravikVX },
        // Firmware-update modes, Initial and Unrecognized belong to no family and can never connect.
        { 11, Device::Unrecognized },
        { 12, Device::Unrecognized },
        { 13, Device::Unrecognized },
        { 14, Device::Unrecognized },
        { 15, Device::Unrecognized },
        { 16, Device::Unrecognized },
        { -1, Device::Unrecognized },
        { 1000, Device::Unrecognized },
    };
    // The cast passes such numbers on unchanged; the conversion has to answer Unrecognized for
    // them, not throw.
    for (const auto& c : cases)
        EXPECT_EQ(conversions::model_to_family(static_cast<DeviceSpecificModel>(c.model)), c.family)
            << "model " << c.model;
}

TEST(FamilyStrings, RoundTripEveryFamily)
{
    // Unrecognized makes the round trip too: it is written as "unknown", which reads back as
    // Unrecognized like any text that names no family.
    for (const auto family :
        { Device::BrantorPW, Device::Dravik, Device::BrantorVX, Device::DravikVX, Device::Unrecognized })
        EXPECT_EQ(conversions::family_from_string(conversions::family_to_string(family)), family);
    // The round trip alone would pass with any set of distinct names, so the exact texts are
    // pinned here.
    EXPECT_EQ(conversions::family_to_string(Device::BrantorVX), "brantor-vx");
    EXPECT_EQ(conversions::family_to_string(Device::DravikVX), "dravik-vx");
    EXPECT_EQ(conversions::family_to_string(Device::Unrecognized), "unknown");
}

TEST(FamilyStrings, OutOfRangeFamilyIsRejected)
{
    try {
        // Unlike the model conversion, this one throws for a value outside the enum.
        conversions::family_to_string(static_cast<Device>(5));
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "conversions::family_to_string invalid device family");
    }
}

TEST(FamilyStrings, NearMissesAreNoFamily)
{
    // The match is exact: a different case, a missing suffix or a trailing space is enough to
    // fail, and an empty text is no error.
    for (const std::string text : { "Brantor-VX", "DRAVIK-VX", "brantor", "", "brantor-vx ", "unknown" })
        EXPECT_EQ(conversions::family_from_string(text), Device::Unrecognized) << '"' << text << '"';
}

TEST(AmpIndex, DefaultNamesNoSlotAndSlotsSortByIndex)
{
    EXPECT_EQ(AmpIndex().index, -1);
    EXPECT_FALSE(AmpIndex().isSlot());
    EXPECT_TRUE(AmpIndex(0).isSlot());

    // The integers convert to AmpIndex implicitly. The index that names no slot, -1, sorts before
    // slot 0.
    std::vector<AmpIndex> slots { 59, -1, 3, 0 };
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<AmpIndex> { -1, 0, 3, 59 }));
}

TEST(DeviceInfo, DefaultNamesNoAmplifier)
{
    const DeviceInfo info;
    // Initial belongs to no family, so a default DeviceInfo cannot pass for a connected amplifier.
    EXPECT_EQ(info.model, DeviceSpecificModel::Initial);
    EXPECT_TRUE(info.name.empty());
    EXPECT_EQ(info.productId, 0);
}

} // namespace
