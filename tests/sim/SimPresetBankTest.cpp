// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated amplifier's slot storage and document edits.

#include "amp/SimPresetBank.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace qoru::test {
namespace {

using nlohmann::json;
using sim::AmpModel;
using sim::PresetFill;
using sim::SimPresetBank;

// The reference points into `document`, so a test can overwrite the node in place and must keep
// the document alive meanwhile. A missing node throws, which fails the test instead of handing
// back a reference to nothing.
json& ampNode(json& document)
{
    for (auto& node : document["audioGraph"]["nodes"])
        if (node["nodeId"] == "amp")
            return node;
    throw std::runtime_error("no amp node");
}

struct ShiftCase {
    const char* name;
    int from;
    int to;
    std::vector<int> firstSlots; ///< which original slot each of the first slots holds afterwards
    // The default suits moves that stay clear of the end of the bank, where slot 59 keeps its own
    // preset.
    int lastSlotHolds = 59;
};

class ShiftTest : public ::testing::TestWithParam<ShiftCase> { };

TEST_P(ShiftTest, PutsThePresetInFrontOfTheTargetsPreset)
{
    // Factory presets are used because identical empty ones would compare equal wherever the move
    // put them.
    const SimPresetBank original(AmpModel::BrantorVX25, PresetFill::Factory);
    SimPresetBank bank = original;
    bank.shift(GetParam().from, GetParam().to);
    for (std::size_t i = 0; i < GetParam().firstSlots.size(); ++i)
        EXPECT_EQ(bank.at(static_cast<int>(i)), original.at(GetParam().firstSlots[i])) << "slot " << i;
    EXPECT_EQ(bank.at(59), original.at(GetParam().lastSlotHolds));
}

// `to` counts slots as they stood before the move. "Up" takes preset 1 to just before preset 4, so
// it lands in slot 3, while "Down" puts preset 4 into slot 1 itself. To reach the end, the target
// has to be 60, one past the last slot.
INSTANTIATE_TEST_SUITE_P(Moves, ShiftTest,
    ::testing::Values(ShiftCase { "Up", 1, 4, { 0, 2, 3, 1, 4 } },
        ShiftCase { "Down", 4, 1, { 0, 4, 1, 2, 3 } }, ShiftCase { "OntoItself", 2, 2, { 0, 1, 2, 3 } },
        ShiftCase { "PastTheLastSlot", 0, 60, { 1, 2 }, 0 },
        ShiftCase { "LastToFirst", 59, 0, { 59, 0, 1 }, 58 }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SimPresetBankTest, SlotsStartAsTheFamilysEmptyOrFactoryPresets)
{
    const SimPresetBank empty(AmpModel::DravikVX25, PresetFill::Empty);
    EXPECT_EQ(empty.at(59), SimPresetBank::emptyPreset(AmpModel::DravikVX25));
    EXPECT_EQ(json::parse(empty.at(0))["info"]["product_id"], "dravik-vx");

    const SimPresetBank factory(AmpModel::BrantorVX40s, PresetFill::Factory);
    EXPECT_EQ(json::parse(factory.at(0))["info"]["product_id"], "brantor-vx");
    EXPECT_NE(factory.at(0), factory.at(1));
    // Reading stops at slot 59, although 60 is a valid target for shift().
    EXPECT_THROW(factory.at(60), std::out_of_range);
}

TEST(SimPresetBankTest, EditsChangeOnlyWhatTheyNameAndRefuseWhatTheyCannotFind)
{
    const std::string empty = SimPresetBank::emptyPreset(AmpModel::BrantorVX25);

    const auto edited = SimPresetBank::withParameter(empty, "amp", "gain", 0.9);
    ASSERT_TRUE(edited);
    json before = json::parse(empty);
    json after = json::parse(*edited);
    EXPECT_DOUBLE_EQ(ampNode(after)["dspUnitParameters"]["gain"].get<double>(), 0.9);
    // With the old gain copied back, comparing the whole documents shows that nothing else
    // changed. They are compared parsed, so text layout plays no part.
    ampNode(after)["dspUnitParameters"]["gain"] = ampNode(before)["dspUnitParameters"]["gain"];
    EXPECT_EQ(after, before);

    const auto defaults = SimPresetBank::unitDefaults(AmpModel::BrantorVX25, "ZELT_Passthru");
    ASSERT_TRUE(defaults);
    const auto replaced = SimPresetBank::withUnit(empty, "amp", "ZELT_Passthru", *defaults);
    ASSERT_TRUE(replaced);
    json replacedDocument = json::parse(*replaced);
    EXPECT_EQ(ampNode(replacedDocument)["TalsenId"], "ZELT_Passthru");
    // The unit's defaults are an empty object, so none of the previous unit's parameters, gain
    // included, may survive the replacement.
    EXPECT_EQ(ampNode(replacedDocument)["dspUnitParameters"], json::object());

    EXPECT_EQ(SimPresetBank::nameOf(*SimPresetBank::withName(empty, "NIGHT   DRIVE   ")), "NIGHT   DRIVE   ");
    // An edit that can't be made gives an empty optional: an unknown node, text that doesn't
    // parse, a document that is no object. nameOf() has no such result and gives an empty string.
    EXPECT_FALSE(SimPresetBank::withParameter(empty, "nowhere", "gain", 0.9));
    EXPECT_FALSE(SimPresetBank::withParameter("{not json", "amp", "gain", 0.9));
    EXPECT_FALSE(SimPresetBank::withName("[1,2]", "X"));
    EXPECT_FALSE(SimPresetBank::unitDefaults(AmpModel::DravikVX25, "ZELT_Nothing"));
    EXPECT_EQ(SimPresetBank::nameOf("{\"info\":7}"), "");
}

TEST(SimPresetBankTest, TextCutInsideACharacterIsKeptWithAReplacementCharacter)
{
    const std::string empty = SimPresetBank::emptyPreset(AmpModel::BrantorVX25);
    // "CR\xC3" is "CRÈME" cut after the first byte of its "È".
    const auto named = SimPresetBank::withName(empty, "CR\xC3");
    ASSERT_TRUE(named);
    // EF BF BD is U+FFFD in UTF-8. Left as it was, the stray byte would make nlohmann's default
    // dump() throw.
    EXPECT_EQ(SimPresetBank::nameOf(*named), "CR\xEF\xBF\xBD");
    const auto edited = SimPresetBank::withParameter(empty, "amp", "cabsimType", "open\xFF");
    ASSERT_TRUE(edited);
    json document = json::parse(*edited);
    EXPECT_EQ(ampNode(document)["dspUnitParameters"]["cabsimType"], "open\xEF\xBF\xBD");
}

} // namespace
} // namespace qoru::test
