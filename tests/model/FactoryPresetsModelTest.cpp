// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FactoryPresetsModel.h"
#include "model/EmbeddedDeviceData.h"
#include "model/ProductProfileModel.h"
#include "model/ZELTCache.h"

#include "TalsenMessageVX.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

namespace qoru::vael::model {
namespace {

using interface::Device;
using testing::HasSubstr;
using json = nlohmann::json;

// Checks the embedded factory presets and product profiles of two device families against counts
// held in a table. The parameterized tests run once for each family: one parses its presets,
// writes them, reads them back and measures the envelope they would travel in, the other compares
// the profile's categories and amplifiers with the table and round-trips the profile through JSON.
// The plain tests after them feed in bad input and check that a failed read or append leaves the
// object as it was.
constexpr std::size_t kEnvelopeLimit = 4000;

struct Family {
    const char* name;
    Device family;
    std::size_t presets;
    const char* profile;
    // Listed in menu order, since the profile test compares by position. The count includes the
    // leading NONE entry, so 12 stands for NONE and 11 effects.
    std::vector<std::pair<std::string, std::size_t>> categories; // name, unit count
    std::size_t amps;
};

const std::vector<Family>& families()
{
    static const std::vector<Family> all {
        { "BrantorVX", Device::BrantorVX, 100, pp::vx::PP_BrantorVX,
            { { "stomp", 12 }, { "mod", 8 }, { "delay", 4 }, { "reverb", 6 } }, 20 },
        { "DravikVX", Device::DravikVX, 86, pp::vx::PP_DravikVX,
            { { "stomp", 10 }, { "mod", 8 }, { "delay", 6 }, { "eq", 2 } }, 16 },
    };
    return all;
}

class PerFamily : public testing::TestWithParam<Family> { };

// The largest envelope a preset travels in: the amplifier's current-preset report with the
// highest slot and every field set.
std::size_t envelopeSize(const std::string& presetText)
{
    // ByteSizeLong() gives the encoded size without encoding anything. The initialisation check is
    // an EXPECT because ASSERT macros return without a value and so cannot be used in a function
    // that returns one.
    TalsenMessageVX envelope;
    envelope.set_responsetype(IS_LAST_ACK);
    auto* status = envelope.mutable_currentpresetstatus();
    status->set_currentpresetdata(presetText);
    status->set_currentslotindex(60);
    status->set_currentpresetdirtystatus(true);
    EXPECT_TRUE(envelope.IsInitialized());
    return envelope.ByteSizeLong();
}

// The values of a node object's parameters by control id.
std::map<std::string, json> valuesByNode(const json& document)
{
    // Maps nodeId to the complete node object, so two documents compare without regard to node
    // order. Two nodes with one id would collapse into a single entry, the later one winning.
    std::map<std::string, json> result;
    for (const json& node : document["audioGraph"]["nodes"]) {
        result[node["nodeId"].get<std::string>()] = node;
    }
    return result;
}

// Walks the embedded values only, so extra keys in the written document pass. A missing key ends
// this helper, not the calling test.
void expectSameValues(const json& embedded, const json& written, const std::string& where)
{
    for (const auto& [id, value] : embedded.items()) {
        ASSERT_TRUE(written.contains(id)) << where << " lost " << id;
        if (value.is_number()) {
            // Numbers may differ slightly after passing through the model. The tolerance is
            // relative above 1 and absolute below it: 0.0012 for a value of 120, 0.00001 for 0.5.
            EXPECT_NEAR(written[id].get<double>(), value.get<double>(),
                1e-5 * std::max(1.0, std::fabs(value.get<double>())))
                << where << " " << id;
        } else {
            EXPECT_EQ(written[id], value) << where << " " << id;
        }
    }
}

TEST_P(PerFamily, EveryFactoryPresetReadsRoundTripsAndFitsAnEnvelope)
{
    const Family& f = GetParam();
    const FactoryPresetsModel model = FactoryPresetsModel::forFamily(f.family);
    ASSERT_EQ(model.size(), f.presets);
    for (std::size_t i = 0; i < model.size(); ++i) {
        const std::string where = std::string(f.name) + " preset " + std::to_string(i);
        const SignalChainModel& preset = model.signalChainModelForIndex(i);
        const json embedded = json::parse(model.jsonForIndex(i));
        EXPECT_FALSE(preset.isEmpty()) << where;
        EXPECT_EQ(preset.nodeModelChainer().size(), 5u) << where;

        // Written once, the text is stable: read back and written again it is the same bytes.
        const std::string text = preset.serializeToString();
        EXPECT_EQ(SignalChainModel(json::parse(text), f.family).serializeToString(), text) << where;

        // Nothing of the embedded document is lost on the way.
        const json written = json::parse(text);
        // The written document has a bpm even when the embedded one has none, and it is then 0.
        // Filling it into the expectation lets the rest of "info" be compared exactly.
        json info = embedded["info"];
        if (!info.contains("bpm")) {
            info["bpm"] = 0;
        }
        EXPECT_EQ(written["info"], info) << where;
        const auto embeddedNodes = valuesByNode(embedded);
        const auto writtenNodes = valuesByNode(written);
        // Equal sizes, together with the lookup of each embedded id below, prove that both
        // documents hold the same set of nodes.
        ASSERT_EQ(writtenNodes.size(), embeddedNodes.size()) << where;
        for (const auto& [id, node] : embeddedNodes) {
            ASSERT_TRUE(writtenNodes.count(id)) << where << " " << id;
            EXPECT_EQ(writtenNodes.at(id)["TalsenId"], node["TalsenId"]) << where;
            expectSameValues(
                node["dspUnitParameters"], writtenNodes.at(id)["dspUnitParameters"], where + " " + id);
        }

        // The embedded and the written text can differ in length, so both are measured. A size of
        // exactly 4000 bytes still passes.
        EXPECT_LE(envelopeSize(model.jsonForIndex(i)), kEnvelopeLimit) << where << " as embedded";
        EXPECT_LE(envelopeSize(text), kEnvelopeLimit) << where << " as written";
    }
    // The last valid index and the first invalid one: with 86 presets, 85 is read and 86 throws.
    EXPECT_NO_THROW(model.jsonForIndex(f.presets - 1));
    try {
        (void)model.jsonForIndex(f.presets);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FactoryPresetsModel::jsonForIndex out of bounds");
    }
    EXPECT_THROW(model.signalChainModelForIndex(f.presets), std::runtime_error);
}

TEST_P(PerFamily, ProfileListsTheSlotsInMenuOrder)
{
    const Family& f = GetParam();
    const ProductProfileModel profile { std::string(f.profile) };
    ASSERT_EQ(profile.effectCategories().size(), f.categories.size());
    for (std::size_t i = 0; i < f.categories.size(); ++i) {
        const EffectCategoryModel& category = profile.effectCategories()[i];
        EXPECT_EQ(category.categoryName(), f.categories[i].first);
        EXPECT_EQ(category.effects().size(), f.categories[i].second) << category.categoryName();
        // front() on an empty container is undefined, so an empty category has to end the test
        // here.
        ASSERT_FALSE(category.effects().empty());
        EXPECT_EQ(category.effects().front().talsenId(), kZELTPassthruTalsenID);
        EXPECT_EQ(category.effects().front().menuName(), "NONE");
        EXPECT_EQ(profile.unitsForNodeId(category.categoryName()).size(), category.effects().size());
    }
    EXPECT_EQ(profile.amps().size(), f.amps);
    EXPECT_EQ(profile.unitsForNodeId("amp").size(), f.amps);
    // An unknown node id gives an empty list, not an exception.
    EXPECT_TRUE(profile.unitsForNodeId("nope").empty());

    json written = json::object();
    profile.serialize(written);
    EXPECT_FALSE(written.contains("productFamily"));
    // Compares two writes with each other, not with the source text, so a key that the model drops
    // on the first read would not show up here.
    const ProductProfileModel back(written);
    json rewritten = json::object();
    back.serialize(rewritten);
    EXPECT_EQ(rewritten, written);
}

INSTANTIATE_TEST_SUITE_P(FactoryPresetsModel, PerFamily, testing::ValuesIn(families()),
    [](const testing::TestParamInfo<Family>& p) { return std::string(p.param.name); });

TEST(ProductProfileModel, BrantorOffersNoEqualiser)
{
    EXPECT_TRUE(ProductProfileModel(std::string(pp::vx::PP_BrantorVX)).unitsForNodeId("eq").empty());
}

TEST(ProductProfileModel, IncompleteProfilesAreRefused)
{
    // In turn: no "amp", no "dspUnits", no "effectCategories", a unit with nothing but its id, and
    // cut-off JSON.
    for (const char* text : { R"({"effectCategories": []})", R"({"amp": {}, "effectCategories": []})",
             R"({"amp": {"dspUnits": []}})",
             R"({"amp": {"dspUnits": [{"TalsenId": "x"}]}, "effectCategories": []})", "{" }) {
        EXPECT_ANY_THROW(ProductProfileModel { std::string(text) }) << text;
    }
    ProductProfileModel profile(std::string(pp::vx::PP_DravikVX));
    // The empty amplifier list is readable and the categories are not. Storing the amplifiers
    // before the categories were read would leave 0 of them instead of 16.
    EXPECT_ANY_THROW(profile.deserialize(json::parse(R"({"amp": {"dspUnits": []}, "effectCategories": 3})")));
    EXPECT_EQ(profile.amps().size(), 16u) << "a failed read keeps the profile";
}

TEST(FactoryPresetsModel, ABadTextAppendsNothing)
{
    FactoryPresetsModel model;
    // One good preset goes in first, so that a failed append which altered the list would show in
    // its size or its text.
    model.pushBack(presets::vx::brantor::PresetDataBrantorVXList[0], Device::BrantorVX);
    for (const char* text : { "{", R"({"info": {}})", "[]" }) {
        EXPECT_ANY_THROW(model.pushBack(text, Device::BrantorVX)) << text;
    }
    EXPECT_EQ(model.size(), 1u);
    EXPECT_EQ(model.jsonForIndex(0), presets::vx::brantor::PresetDataBrantorVXList[0]);
    // A family without presets gives an empty model, not an error.
    EXPECT_EQ(FactoryPresetsModel::forFamily(Device::Unrecognized).size(), 0u);
}

} // namespace
} // namespace qoru::vael::model
