// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/GlobalSettingsModel.h"
#include "model/MutableGlobalSettingsModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using qoru::vael::interface::AmpIndex;
using qoru::vael::model::GlobalSettingsModel;
using qoru::vael::model::MutableGlobalSettingsModel;

// Tests how the global settings, a USB gain and a list of QA slots, are read from and written to
// JSON. In memory a slot counts from 0 and -1 means none; in JSON it counts from 1 and 0 means
// none, so reading subtracts one and writing adds one. slotsOf() reduces the slots to plain
// integers for comparison. Tables of accepted and refused texts feed the parameterized tests, and
// the last test shows how the order of reading decides what a failed read leaves behind.
std::vector<std::int64_t> slotsOf(const GlobalSettingsModel& settings)
{
    std::vector<std::int64_t> result;
    for (const AmpIndex& slot : settings.qaSlots())
        result.push_back(slot.index);
    return result;
}

TEST(GlobalSettingsModel, SerialisesSlotsCountedFromOneAndKeepsOtherKeys)
{
    MutableGlobalSettingsModel settings;
    settings.setUsbGain(-6.5f);
    settings.setQASlots({ 0, 41, AmpIndex() });
    // serialize() adds to the object it is given, so "family" must survive. Slot 41 becomes 42 and
    // the empty AmpIndex, -1, becomes 0.
    json out = { { "family", "brantor-vx" } };
    settings.serialize(out);
    EXPECT_EQ(out, json::parse(R"({"family": "brantor-vx", "qa_slots": [1, 42, 0], "usb_gain": -6.5})"));

    EXPECT_EQ(settings.qaSlot(1).index, 41);
    // Positions count from 0, so 3 is one past the three slots set above. It gives "no slot"
    // instead of throwing.
    EXPECT_EQ(settings.qaSlot(3).index, -1);

    // A null value turns into an object at the first keyed write. Having no slots is written as an
    // empty array, not as null.
    json empty;
    GlobalSettingsModel().serialize(empty);
    EXPECT_EQ(empty, json::parse(R"({"qa_slots": [], "usb_gain": 0.0})"));
}

struct ReadCase {
    const char* name;
    const char* text;
    float gain;
    std::vector<std::int64_t> slots;
};

// gtest finds this by argument-dependent lookup and prints the case name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class GlobalSettingsRead : public ::testing::TestWithParam<ReadCase> { };

TEST_P(GlobalSettingsRead, ReadsAndWritesBackTheSameSlots)
{
    const ReadCase& c = GetParam();
    GlobalSettingsModel settings;
    settings.deserialize(json::parse(c.text));
    EXPECT_EQ(settings.usbGain(), c.gain);
    EXPECT_EQ(slotsOf(settings), c.slots);

    // The second read is compared with the table and not with the text, since a null or a bare
    // number need not be written in the form it was read in.
    json written;
    settings.serialize(written);
    GlobalSettingsModel again;
    again.deserialize(written);
    EXPECT_EQ(again.usbGain(), c.gain);
    EXPECT_EQ(slotsOf(again), c.slots);
}

// JSON slots 1 and 60 are the ends of the range and become 0 and 59. An object's values arrive in
// key order, so "a" (2) comes before "b" (3).
INSTANTIATE_TEST_SUITE_P(Backups, GlobalSettingsRead,
    ::testing::Values(
        ReadCase { "FirstAndLastSlot", R"({"usb_gain": 0.0, "qa_slots": [1, 60]})", 0.0f, { 0, 59 } },
        ReadCase { "NullMeansNoSlots", R"({"usb_gain": 3, "qa_slots": null})", 3.0f, {} },
        ReadCase { "ZeroMeansNoSlot", R"({"usb_gain": -12.5, "qa_slots": [0, 5]})", -12.5f, { -1, 4 } },
        ReadCase {
            "ObjectGivesItsValues", R"({"usb_gain": 1, "qa_slots": {"b": 3, "a": 2}})", 1.0f, { 1, 2 } },
        ReadCase { "SingleNumber", R"({"usb_gain": 1, "qa_slots": 7})", 1.0f, { 6 } },
        ReadCase {
            "BooleansReadAsNumbers", R"({"usb_gain": true, "qa_slots": [true, false]})", 1.0f, { 0, -1 } }),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

struct RejectCase {
    const char* name;
    const char* text;
};

void PrintTo(const RejectCase& c, std::ostream* os)
{
    *os << c.name;
}

class GlobalSettingsReject : public ::testing::TestWithParam<RejectCase> { };

// Slots from a backup file that the amplifier does not have are refused, not stored.
TEST_P(GlobalSettingsReject, RefusesSlotsOutsideTheAmplifier)
{
    GlobalSettingsModel settings;
    EXPECT_THROW(settings.deserialize(json::parse(GetParam().text)), std::runtime_error);
    // The gain is stored before the slots are checked, so it keeps the new value even though the
    // read fails.
    EXPECT_EQ(settings.usbGain(), 2.0f);
}

// The large numbers need a range check before any narrowing: 4294967297 is 2^32 + 1 and would pass
// as slot 1 in 32 bits, and 18446744073709551615 would turn into -1 as a signed 64-bit value.
INSTANTIATE_TEST_SUITE_P(Backups, GlobalSettingsReject,
    ::testing::Values(RejectCase { "AboveSixty", R"({"usb_gain": 2, "qa_slots": [1, 61]})" },
        RejectCase { "Negative", R"({"usb_gain": 2, "qa_slots": [-1]})" },
        RejectCase { "WrapsToOneAs32Bit", R"({"usb_gain": 2, "qa_slots": [4294967297]})" },
        RejectCase { "HugeUnsigned", R"({"usb_gain": 2, "qa_slots": [18446744073709551615]})" },
        RejectCase { "HugeFloat", R"({"usb_gain": 2, "qa_slots": [1e300]})" }),
    [](const ::testing::TestParamInfo<RejectCase>& param) { return std::string(param.param.name); });

TEST(GlobalSettingsModel, MissingOrMistypedKeysThrowTheJsonErrors)
{
    MutableGlobalSettingsModel settings;
    // Values that differ from those of a fresh object, so that "unchanged" cannot be confused with
    // "reset".
    settings.setUsbGain(4.0f);
    settings.setQASlots({ 3 });

    EXPECT_THROW(settings.deserialize(json::parse(R"({"qa_slots": [1]})")), json::out_of_range);
    EXPECT_EQ(settings.usbGain(), 4.0f);
    EXPECT_EQ(slotsOf(settings), std::vector<std::int64_t> { 3 });

    EXPECT_THROW(
        settings.deserialize(json::parse(R"({"usb_gain": "loud", "qa_slots": [1]})")), json::type_error);
    EXPECT_EQ(settings.usbGain(), 4.0f);

    // The gain is read first, then the slots are emptied, then "qa_slots" is missing.
    EXPECT_THROW(settings.deserialize(json::parse(R"({"usb_gain": -1.5})")), json::out_of_range);
    EXPECT_EQ(settings.usbGain(), -1.5f);
    EXPECT_TRUE(settings.qaSlots().empty());

    // A slot of the wrong type gives the JSON library's type_error, which is not a
    // std::runtime_error, unlike the refusal of a number out of range.
    EXPECT_THROW(
        settings.deserialize(json::parse(R"({"usb_gain": 0, "qa_slots": ["1"]})")), json::type_error);
}

} // namespace
