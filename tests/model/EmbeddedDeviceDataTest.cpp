// SPDX-License-Identifier: GPL-3.0-or-later
// Checks over the device data as the editor embeds it: what readers of these texts rely on.
#include "model/EmbeddedDeviceData.h"
#include "model/EffectCategoryModel.h"
#include "model/NodeInfoModel.h"
#include "model/ParameterModelFactory.h"
#include "model/ZELTCache.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qoru::vael::model {
namespace {

using interface::Device;
using nlohmann::json;

// Parses the embedded unit lists, product profiles and presets and holds them against fixed
// expectations. Table builders pair each embedded text with its device family and expected
// numbers, and the tests loop over these rows under a scoped trace that names the failing one.
// Unit ids found in profiles and presets are resolved through ZELTCache for the same family, so
// the texts are checked against each other as well as alone. Both preset tests share checkDocument
// for the common shape and add their own rules on top.
std::vector<json> parseAll(int count, const char* const* texts)
{
    std::vector<json> docs;
    // The last two arguments turn exceptions on and comments off, so a malformed text or one with
    // comments throws and fails the test.
    for (int i = 0; i < count; ++i)
        docs.push_back(json::parse(texts[i], nullptr, true, false));
    return docs;
}

struct UnitList {
    const char* name;
    Device family;
    std::vector<json> docs;
    std::map<std::string, int> subcategories; // empty: not checked
    // Upper bound for the "uiParameters" of any one unit in the list.
    std::size_t maxParameters;
    // How many units of the list carry an "orderBMT" entry, not an order itself.
    int orderBMT;
};

// Every call parses all lists again. The order of the rows matters, because the comparison with
// the older list takes BrantorVX by index 0 and DravikVX by index 1.
std::vector<UnitList> unitLists()
{
    return {
        { "BrantorVX", Device::BrantorVX,
            parseAll(
                zelt::vx::brantor::kDspUnitDataBrantorVXCount, zelt::vx::brantor::DspUnitDataBrantorVXList),
            { { "amp", 20 }, { "stomp", 11 }, { "mod", 7 }, { "delay", 3 }, { "reverb", 5 },
                { "utility", 8 } },
            6, 19 },
        { "DravikVX", Device::DravikVX,
            parseAll(zelt::vx::dravik::kDspUnitDataDravikVXCount, zelt::vx::dravik::DspUnitDataDravikVXList),
            { { "amp", 18 }, { "stomp", 10 }, { "mod", 6 }, { "delay", 3 }, { "reverb", 2 },
                { "utility", 8 } },
            6, 2 },
        { "Older", Device::BrantorPW, parseAll(zelt::pw::kDspUnitDataCount, zelt::pw::DspUnitDataList), {},
            23, 60 },
    };
}

TEST(EmbeddedDefinitions, CountsIdsAndShapePerList)
{
    for (const auto& list : unitLists()) {
        SCOPED_TRACE(list.name);
        std::set<std::string> ids;
        std::map<std::string, int> subcategories;
        int orderBMT = 0;
        for (const auto& def : list.docs) {
            const std::string id = def.at("TalsenId");
            // The second part of insert's result is false when the id is already in the set, and
            // the set starts empty for each list, so the same id may appear in several lists.
            EXPECT_TRUE(ids.insert(id).second) << id << " twice";
            EXPECT_EQ(def.at("nodeType"), "dspUnit") << id;
            EXPECT_TRUE(def.at("defaultDspUnitParameters").is_object()) << id;
            // The subcategory is read through NodeInfoModel and not straight from the JSON, so the
            // counts also depend on that reader.
            NodeInfoModel info;
            info.deserialize(def);
            ++subcategories[info.subcategory()];
            const json& ui = def.at("ui");
            EXPECT_LE(ui.at("uiParameters").size(), list.maxParameters) << id;
            EXPECT_LE(ui.at("inputs").size(), 2u) << id;
            EXPECT_LE(ui.at("outputs").size(), 4u) << id;
            if (info.subcategory() == "amp") {
                // A missing "hasBypass" counts as true here, so an amplifier has to state false
                // explicitly.
                EXPECT_EQ(ui.value("hasBypass", true), false) << id << ": an amplifier never has a bypass";
            }
            // Once sorted, the entries must be exactly 0 to n - 1: 2, 0, 1 passes, while 0, 2, 2
            // fails at index 1. Together with the size check below, this gives each UI parameter
            // exactly one place.
            if (ui.contains("orderBMT")) {
                ++orderBMT;
                EXPECT_EQ(info.subcategory(), "amp") << id;
                std::vector<int> order = ui["orderBMT"];
                std::sort(order.begin(), order.end());
                for (std::size_t i = 0; i < order.size(); ++i)
                    EXPECT_EQ(order[i], static_cast<int>(i)) << id << ": orderBMT is not a permutation";
                EXPECT_EQ(order.size(), ui["uiParameters"].size()) << id;
            }
            // Both keys are present or both are absent; one without the other fails.
            EXPECT_EQ(ui.contains("hasTap"), ui.contains("tapParameter")) << id;
        }
        if (!list.subcategories.empty()) {
            // Comparing the whole map also catches a subcategory that is not expected at all,
            // which checking the counts one by one would miss.
            EXPECT_EQ(subcategories, list.subcategories);
        }
        EXPECT_EQ(orderBMT, list.orderBMT);
        ASSERT_TRUE(ids.count(kZELTPassthruTalsenID));
    }
}

TEST(EmbeddedDefinitions, VXUnitsAreInTheOlderListSaveOneDravikUnit)
{
    const auto lists = unitLists();
    auto& cache = ZELTCache::instance();
    int brantorMissing = 0, dravikMissing = 0;
    // The look-up gives null for an id the older family does not have, so each sum is the number
    // of units found only in the newer list.
    for (const auto& def : lists[0].docs)
        brantorMissing += cache.zelt(def["TalsenId"], Device::BrantorPW).is_null() ? 1 : 0;
    for (const auto& def : lists[1].docs)
        dravikMissing += cache.zelt(def["TalsenId"], Device::Dravik).is_null() ? 1 : 0;
    EXPECT_EQ(brantorMissing, 0);
    EXPECT_EQ(dravikMissing, 1);
}

TEST(EmbeddedDefinitions, PassThroughIsTheEmptyUtility)
{
    // The same id must resolve in all three families to a unit with no parameters, shown and
    // stored alike, because code that empties a slot or looks for an empty one relies on this
    // single id.
    for (Device family : { Device::BrantorPW, Device::BrantorVX, Device::DravikVX }) {
        const json& def = ZELTCache::instance().zelt(kZELTPassthruTalsenID, family);
        NodeInfoModel info;
        info.deserialize(def);
        EXPECT_EQ(info.displayName(), "EMPTY");
        EXPECT_EQ(info.audioGuiObjectNameMinimized(), "EMPTY");
        EXPECT_EQ(info.audioGuiOjbectNameMaximized(), "EMPTY");
        EXPECT_EQ(info.category(), "utility");
        EXPECT_EQ(info.subcategory(), "utility");
        EXPECT_TRUE(def["ui"]["uiParameters"].empty());
        EXPECT_TRUE(def["defaultDspUnitParameters"].empty());
    }
}

// Every definition builds its parameters, and each parameter takes its default unchanged (a
// default outside the range would come back clamped).
TEST(EmbeddedDefinitions, ParametersBuildAndTakeTheirDefaults)
{
    const ParameterModelFactory factory;
    for (const auto& list : unitLists()) {
        for (const auto& def : list.docs) {
            const std::string id = def["TalsenId"];
            SCOPED_TRACE(std::string(list.name) + " " + id);
            // Declared outside the assertion because the macro puts its statement in a scope of
            // its own, and the loop below still needs the result.
            ParameterModelFactory::Parameters params;
            ASSERT_NO_THROW(params = factory.create(def));
            const json& defaults = def["defaultDspUnitParameters"];
            for (const auto& p : params) {
                // This must stop the test, since reading a missing key from a const JSON object
                // with operator[] is undefined.
                ASSERT_TRUE(defaults.contains(p->controlId())) << p->controlId() << " has no default";
                json out;
                p->serializeValue(out);
                const json& want = defaults[p->controlId()];
                // The tolerance is 1e-6 for values up to 1 and grows with the value beyond that: a
                // default of 500 may be off by 0.0005. Anything that is not a number must match
                // exactly.
                if (want.is_number())
                    EXPECT_NEAR(out[p->controlId()].get<double>(), want.get<double>(),
                        1e-6 * std::max(1.0, std::abs(want.get<double>())))
                        << p->controlId();
                else
                    EXPECT_EQ(out[p->controlId()], want) << p->controlId();
            }
        }
    }
}

struct ProfileCase {
    const char* name;
    const char* text;
    Device family;
    // A vector of pairs and not a map, so the order of the categories is compared along with their
    // sizes.
    std::vector<std::pair<std::string, std::size_t>> categories;
    std::size_t amps;
};

// Category sizes include the leading NONE entry, which is the pass-through unit. For BrantorVX,
// the 11 stomp units in the definitions therefore become 12 here, 7 mod units become 8, 3 delays
// become 4 and 5 reverbs become 6. Amplifiers have a list of their own without such an entry, so
// their 20 stay 20.
TEST(EmbeddedProfiles, CategoriesLedByNoneAndEveryUnitDefined)
{
    const std::vector<ProfileCase> cases = {
        { "BrantorVX", pp::vx::PP_BrantorVX, Device::BrantorVX,
            { { "stomp", 12 }, { "mod", 8 }, { "delay", 4 }, { "reverb", 6 } }, 20 },
        { "DravikVX", pp::vx::PP_DravikVX, Device::DravikVX,
            { { "stomp", 10 }, { "mod", 8 }, { "delay", 6 }, { "eq", 2 } }, 16 },
    };
    auto& cache = ZELTCache::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json doc = json::parse(c.text, nullptr, true, false);
        std::vector<std::pair<std::string, std::size_t>> seen;
        for (const auto& entry : doc.at("effectCategories")) {
            const EffectCategoryModel category(entry);
            seen.emplace_back(category.categoryName(), category.effects().size());
            // Guards the index 0 below, which is undefined on an empty vector.
            ASSERT_FALSE(category.effects().empty());
            EXPECT_EQ(category.effects()[0].talsenId(), kZELTPassthruTalsenID);
            EXPECT_EQ(category.effects()[0].menuName(), "NONE");
            for (const auto& unit : category.effects()) {
                const json& def = cache.zelt(unit.talsenId(), c.family);
                // An id unknown to the family ends the test here, before its fields are read.
                ASSERT_TRUE(def.is_object()) << unit.talsenId();
                EXPECT_NE(def["info"]["subcategory"], "amp") << unit.talsenId();
                EXPECT_LE(unit.menuName().size(), 18u);
            }
        }
        EXPECT_EQ(seen, c.categories);
        const auto& amps = doc.at("amp").at("dspUnits");
        EXPECT_EQ(amps.size(), c.amps);
        for (const auto& row : amps) {
            const DSPUnitItemModel unit(row);
            // The counterpart of the check on effects: here the unit must be an amplifier, there
            // it must not be.
            EXPECT_EQ(cache.zelt(unit.talsenId(), c.family)["info"]["subcategory"], "amp") << unit.talsenId();
        }
    }
}

struct PresetFamily {
    const char* name;
    const char* product;
    Device family;
    const char* empty;
    // Pointers to the embedded texts; the texts themselves are not copied.
    std::vector<const char*> factory;
    // In signal order, because checkDocument derives the expected connections from neighbouring
    // entries.
    std::vector<std::string> slots;
};

// Each factory list is given as a begin and an end pointer, which the vector takes as a range. The
// end comes from the embedded count, so no preset number is written here.
std::vector<PresetFamily> presetFamilies()
{
    using namespace qoru::presets::vx;
    return {
        { "BrantorVX", "brantor-vx", Device::BrantorVX, brantor::EmptyPreset,
            { brantor::PresetDataBrantorVXList,
                brantor::PresetDataBrantorVXList + brantor::kPresetDataBrantorVXCount },
            { "stomp", "mod", "amp", "delay", "reverb" } },
        { "DravikVX", "dravik-vx", Device::DravikVX, dravik::EmptyPreset,
            { dravik::PresetDataDravikVXList,
                dravik::PresetDataDravikVXList + dravik::kPresetDataDravikVXCount },
            { "stomp", "mod", "amp", "eq", "delay" } },
    };
}

// The shape every preset reader relies on; returns the name for the callers' own checks.
std::string checkDocument(const PresetFamily& f, const json& doc)
{
    EXPECT_EQ(doc.at("version"), "1.1");
    const json& info = doc.at("info");
    EXPECT_EQ(info.at("product_id"), f.product);
    EXPECT_EQ(info.at("is_factory_default"), true);
    EXPECT_EQ(info.at("author"), "");
    EXPECT_EQ(info.at("source_id"), "");
    EXPECT_EQ(info.at("created_at"), 0);
    EXPECT_TRUE(info.at("timestamp").is_number_integer());
    EXPECT_EQ(info.at("preset_id").get<std::string>().size(), 36u);
    const json& nodes = doc.at("audioGraph").at("nodes");
    std::set<std::string> slots;
    for (const auto& node : nodes) {
        EXPECT_EQ(node.at("nodeType"), "dspUnit");
        EXPECT_TRUE(node.at("dspUnitParameters").is_object());
        EXPECT_TRUE(ZELTCache::instance().zelt(node.at("TalsenId"), f.family).is_object())
            << node["TalsenId"];
        slots.insert(node.at("nodeId").get<std::string>());
    }
    // Compared as sets, so the order of the nodes in the document is free; only the connections
    // fix the order of the chain.
    EXPECT_EQ(slots, std::set<std::string>(f.slots.begin(), f.slots.end()));
    // Two hops, left and right, for each link of preset -> slots... -> preset.
    std::set<std::tuple<std::string, std::string, int>> hops;
    for (const auto& c : doc.at("audioGraph").at("connections")) {
        EXPECT_EQ(c.at("input").at("index"), c.at("output").at("index"));
        // The "input" end is where the signal comes from and the "output" end is where it goes, so
        // a tuple reads source, destination, channel.
        hops.emplace(c["input"]["nodeId"], c["output"]["nodeId"], c["input"]["index"]);
    }
    std::set<std::tuple<std::string, std::string, int>> want;
    // "preset" stands at both ends of the chain. Five slots give seven entries and so six links,
    // and two channels for each link make the 12 hops expected below.
    std::vector<std::string> chain = { "preset" };
    chain.insert(chain.end(), f.slots.begin(), f.slots.end());
    chain.push_back("preset");
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        for (int index : { 0, 1 })
            want.emplace(chain[i], chain[i + 1], index);
    EXPECT_EQ(hops, want);
    // The set above folds repeated connections into one, so the plain count is needed to rule out
    // duplicates.
    EXPECT_EQ(doc.at("audioGraph").at("connections").size(), 12u);
    // The name is returned with its trailing spaces, which the callers' length and equality checks
    // depend on.
    return info.at("displayName");
}

TEST(EmbeddedPresets, EmptyPresetsAreEmptySlots)
{
    for (const auto& f : presetFamilies()) {
        SCOPED_TRACE(f.name);
        const json doc = json::parse(f.empty, nullptr, true, false);
        EXPECT_EQ(checkDocument(f, doc), "EMPTY           ");
        EXPECT_FALSE(doc["info"].contains("bpm"));
        for (const auto& node : doc["audioGraph"]["nodes"]) {
            const json& def = ZELTCache::instance().zelt(node["TalsenId"], f.family);
            // The amp slot has no empty state: even in an empty preset it must hold an amplifier,
            // while the other slots hold the pass-through unit.
            if (node["nodeId"] == "amp") {
                EXPECT_EQ(def["info"]["subcategory"], "amp");
            } else {
                EXPECT_EQ(node["TalsenId"], kZELTPassthruTalsenID);
            }
        }
    }
}

TEST(EmbeddedPresets, FactoryPresetsAreWellFormedAndNamed)
{
    // For each family, the number of presets without "bpm" and then the number whose name has 14
    // characters instead of 16. The exact counts are pinned, so a further exception fails just as
    // a corrected one does.
    const std::map<std::string, std::pair<int, int>> quirks
        = { { "BrantorVX", { 0, 0 } }, { "DravikVX", { 2, 1 } } };
    for (const auto& f : presetFamilies()) {
        SCOPED_TRACE(f.name);
        std::set<std::string> names;
        int withoutBpm = 0, shortNames = 0;
        std::string presetId;
        for (const char* text : f.factory) {
            const json doc = json::parse(text, nullptr, true, false);
            const std::string name = checkDocument(f, doc);
            EXPECT_TRUE(names.insert(name).second) << name;
            shortNames += name.size() == 14 ? 1 : 0;
            EXPECT_TRUE(name.size() == 16 || name.size() == 14) << '"' << name << '"';
            withoutBpm += doc["info"].contains("bpm") ? 0 : 1;
            // The limit of 3600 leaves at least 400 of the 4000 bytes for whatever surrounds the
            // preset.
            EXPECT_LE(std::string(text).size(), 3600u)
                << name << " leaves too little room in a 4000-byte envelope";
            // The first preset supplies the reference value. All factory presets of a family share
            // one preset_id, so it cannot tell them apart; the name, checked for uniqueness above,
            // can.
            if (presetId.empty())
                presetId = doc["info"]["preset_id"];
            EXPECT_EQ(doc["info"]["preset_id"], presetId);
            // No factory preset may carry the name of the empty preset, or the two could not be
            // told apart by name.
            EXPECT_NE(name, "EMPTY           ");
        }
        EXPECT_EQ(withoutBpm, quirks.at(f.name).first);
        EXPECT_EQ(shortNames, quirks.at(f.name).second);
    }
}

} // namespace
} // namespace qoru::vael::model
