// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ZELTCache.h"

#include "model/EmbeddedDeviceData.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace qoru::vael::model {
namespace {

using interface::Device;

// Checks how unit definitions are found by id and device family, first on the shared instance over
// the built-in lists, then on small caches built from hand-written texts. Lookups give references
// into the cache, so several tests compare addresses: equal ones mean two families share one
// document, or that a miss gave kNullJson. The later tests go below the lookup, to the id reader,
// to the constructor with its three counted lists and to the function that fills a map, and check
// that bad input throws without leaving half a result.
TEST(ZELTCache, EveryFamilyHasThePassThroughUnit)
{
    for (Device family : { Device::BrantorPW, Device::Dravik, Device::BrantorVX, Device::DravikVX }) {
        const auto& def = ZELTCache::instance().zelt(kZELTPassthruTalsenID, family);
        // Stops the test before the const operator[] calls below, which need an object that has
        // the key and cannot insert a missing one.
        ASSERT_TRUE(def.is_object()) << "family " << static_cast<int>(family);
        EXPECT_EQ(def["TalsenId"], kZELTPassthruTalsenID);
        EXPECT_EQ(def["info"]["displayName"], "EMPTY");
        EXPECT_TRUE(def["ui"]["uiParameters"].empty());
    }
}

TEST(ZELTCache, OlderBassSeriesSharesTheOlderList)
{
    auto& cache = ZELTCache::instance();
    // A unit only the older series has.
    const auto& guitar = cache.zelt("ZELT_ChannelStrip", Device::BrantorPW);
    ASSERT_TRUE(guitar.is_object());
    // Comparing addresses, not values, proves that both families reach one stored document; two
    // equal copies would fail here.
    EXPECT_EQ(&guitar, &cache.zelt("ZELT_ChannelStrip", Device::Dravik));
    EXPECT_TRUE(cache.zelt("ZELT_ChannelStrip", Device::BrantorVX).is_null());
}

TEST(ZELTCache, FailedLookupsReturnTheNullDocumentAndInsertNothing)
{
    auto& cache = ZELTCache::instance();
    // The second pass repeats the same misses. Had the first left an empty entry behind, as
    // operator[] on a map does, the second would return that entry instead of kNullJson.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(&cache.zelt(kZELTPassthruTalsenID, Device::Unrecognized), &ZELTCache::kNullJson);
        EXPECT_EQ(&cache.zelt(kZELTPassthruTalsenID, static_cast<Device>(-1)), &ZELTCache::kNullJson);
        EXPECT_EQ(&cache.zelt("ZELT_NoSuchUnit", Device::BrantorVX), &ZELTCache::kNullJson);
        EXPECT_EQ(&cache.zelt("", Device::DravikVX), &ZELTCache::kNullJson);
    }
    EXPECT_TRUE(ZELTCache::kNullJson.is_null());
}

// The instance reads the older series one definition at a time, when first asked: each reads exactly
// as its text parsed at once (the last text of an id winning), and every id of the list is there.
TEST(ZELTCache, OlderDefinitionsReadOnDemandMatchTheirTexts)
{
    std::unordered_map<std::string, nlohmann::json> expected;
    for (int i = 0; i < zelt::pw::kDspUnitDataCount; ++i) {
        auto doc = nlohmann::json::parse(zelt::pw::DspUnitDataList[i]);
        // The id is copied out as its own string because the next line moves the document away.
        // insert_or_assign then replaces an earlier document with the same id, which gives the
        // "last text wins" rule the cache is held to.
        const auto id = doc.at("TalsenId").get<std::string>();
        expected.insert_or_assign(id, std::move(doc));
    }
    auto& cache = ZELTCache::instance();
    for (const auto& [id, doc] : expected) {
        const auto& read = cache.zelt(id, Device::Dravik);
        EXPECT_EQ(read, doc) << id;
        // A second lookup through the other family must give the same address, so the document was
        // neither parsed again nor stored per family.
        EXPECT_EQ(&read, &cache.zelt(id, Device::BrantorPW)) << id << " is read once";
    }
}

// One input for talsenIdOf with the id it must give. An empty id stands for "none found", whatever
// the reason.
struct IdText {
    const char* name;
    const char* text;
    const char* id;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failure
// shows the case's name instead of raw bytes.
void PrintTo(const IdText& value, std::ostream* os)
{
    *os << value.name;
}

class TalsenIdOf : public testing::TestWithParam<IdText> { };

TEST_P(TalsenIdOf, ReadsTheTopLevelIdOnly)
{
    EXPECT_EQ(ZELTCache::talsenIdOf(GetParam().text), GetParam().id);
}

// The two broken texts fix how far the reader goes. In "StopsBeforeABrokenTail" the id comes
// before the damage, so ZELT_C is returned although the whole is not JSON; in "BrokenBeforeTheId"
// the damage comes first, so the id behind it is not reached. The names become part of the test
// names and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Texts, TalsenIdOf,
    testing::Values(IdText { "First", R"({"TalsenId":"ZELT_A","v":1})", "ZELT_A" },
        IdText { "AfterNestedValues",
            R"({"info":{"TalsenId":"inner"},"list":[{"TalsenId":"x"}],"TalsenId":"ZELT_B"})", "ZELT_B" },
        IdText { "StopsBeforeABrokenTail", R"({"TalsenId":"ZELT_C", broken)", "ZELT_C" },
        IdText { "BrokenBeforeTheId", R"({"v": , "TalsenId":"ZELT_D"})", "" },
        IdText { "NotAString", R"({"TalsenId":7})", "" },
        IdText { "AnObject", R"({"TalsenId":{"a":"b"}})", "" },
        IdText { "Missing", R"({"nodeType":"dspUnit"})", "" },
        IdText { "NotAnObject", R"(["TalsenId","x"])", "" }, IdText { "Null", nullptr, "" }),
    [](const auto& p) { return std::string(p.param.name); });

// Small lists so the parse rules show.
struct Lists {
    std::vector<const char*> brantor, dravik, older;
    // Passes each list as a count and a pointer, in the order the constructor expects. An empty
    // list becomes a count of 0, so its data pointer may be null.
    ZELTCache make() const
    {
        return ZELTCache({ static_cast<int>(brantor.size()), brantor.data() },
            { static_cast<int>(dravik.size()), dravik.data() },
            { static_cast<int>(older.size()), older.data() });
    }
};

TEST(ZELTCache, LaterTextWithTheSameIdReplacesTheEarlier)
{
    const Lists lists { { R"({"TalsenId":"ZELT_A","v":1})", R"({"TalsenId":"ZELT_A","v":2})" }, {}, {} };
    const ZELTCache cache = lists.make();
    EXPECT_EQ(cache.zelt("ZELT_A", Device::BrantorVX)["v"], 2);
    // The other newer series has its own list, empty here, so an id from the first list must not
    // show up in it.
    EXPECT_TRUE(cache.zelt("ZELT_A", Device::DravikVX).is_null());
}

TEST(ZELTCache, ReadsOnlyTheGivenCount)
{
    // The third text would not parse; a count of two never reaches it.
    const std::vector<const char*> texts
        = { R"({"TalsenId":"ZELT_A"})", R"({"TalsenId":"ZELT_B"})", "not json" };
    // The two unused lists are a null pointer with a count of 0, which is accepted; a null pointer
    // with a positive count is refused further down.
    const ZELTCache cache({ 2, texts.data() }, { 0, nullptr }, { 0, nullptr });
    EXPECT_TRUE(cache.zelt("ZELT_B", Device::BrantorVX).is_object());
}

struct BadText {
    const char* name;
    const char* text;
};

void PrintTo(const BadText& bad, std::ostream* os)
{
    *os << bad.name;
}

class ZELTCacheRefuses : public testing::TestWithParam<BadText> { };

TEST_P(ZELTCacheRefuses, AndNoCacheIsMade)
{
    // The bad text sits in the third list behind a valid first one. It must make the construction
    // itself throw, not a later lookup.
    const Lists lists { { R"({"TalsenId":"ZELT_A"})" }, {}, { GetParam().text } };
    // The common base class is expected because the cases fail in different ways: some are not
    // valid JSON, others parse but have no usable id.
    EXPECT_THROW(lists.make(), nlohmann::json::exception);
}

INSTANTIATE_TEST_SUITE_P(Texts, ZELTCacheRefuses,
    testing::Values(BadText { "NotJson", "{\"TalsenId\":" },
        BadText { "Comment", "/* c */ {\"TalsenId\":\"ZELT_A\"}" },
        BadText { "TwoDocuments", "{\"TalsenId\":\"ZELT_A\"} {}" },
        BadText { "NoId", "{\"nodeType\":\"dspUnit\"}" }, BadText { "IdNotAString", "{\"TalsenId\":7}" },
        BadText { "NotAnObject", "[1,2]" }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ZELTCache, MissingTextsAreRefusedNotRead)
{
    ZELTCache::Map map;
    EXPECT_THROW(ZELTCache::cacheDpsUnitData(3, nullptr, map), std::invalid_argument);
    // The hole comes second, after a text that is fine, so the empty map checked below also shows
    // that the first text was not added before the call failed.
    const std::vector<const char*> holes = { R"({"TalsenId":"ZELT_A"})", nullptr };
    EXPECT_THROW(ZELTCache::cacheDpsUnitData(2, holes.data(), map), std::invalid_argument);
    EXPECT_TRUE(map.empty());
}

TEST(ZELTCache, FailedReparseKeepsTheOldMaps)
{
    ZELTCache::Map map;
    const std::vector<const char*> good = { R"({"TalsenId":"ZELT_A","v":1})" };
    ZELTCache::cacheDpsUnitData(1, good.data(), map);
    // The first text is valid and has the id already in the map; the second throws. If texts went
    // into the map one by one, "v" would be 2 by then, so finding 1 shows that a failed call
    // changes nothing.
    const std::vector<const char*> bad = { R"({"TalsenId":"ZELT_A","v":2})", "{" };
    EXPECT_THROW(ZELTCache::cacheDpsUnitData(2, bad.data(), map), nlohmann::json::parse_error);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map["ZELT_A"]["v"], 1);
}

} // namespace
} // namespace qoru::vael::model
