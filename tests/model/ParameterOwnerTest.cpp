// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterOwner.h"
#include "model/ParameterModelContinuous.h"
#include "model/ParameterModelFactory.h"

#include "ParameterEntries.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using namespace qoru::vael::model;

using qoru::vael::model::testing::uiParameter;

// A unit with bypass and tap tempo, a continuous gain and a cabinet list.
class ParameterOwnerTest : public ::testing::Test {
protected:
    // Each test gets a freshly built unit and owner, so a test may alter either without affecting
    // the next. Two UI entries plus the hasBypass and hasTap flags give four parameters: gain and
    // cabsimType end up visible, bypass and tapTimeBPM reserved.
    void SetUp() override
    {
        unit = {
            { "defaultDspUnitParameters", { { "gain", 0.5 }, { "cabsimType", "none" } } },
            { "ui",
                { { "hasBypass", true }, { "hasTap", true },
                    { "uiParameters",
                        { uiParameter("continuous", "gain", { { "min", 0 }, { "max", 1 } }),
                            uiParameter("list", "cabsimType", { { "listItems", { "none", "4x12" } } }) } } } }
        };
        owner.add(ParameterModelFactory().create(unit));
    }

    // An unknown id gives an expired weak pointer, so the result is null. Tests that dereference
    // it directly must pass an id the owner holds.
    std::shared_ptr<ParameterModelBase> get(const char* id) const { return owner.forId(id).lock(); }

    json unit;
    ParameterOwner owner;
};

TEST_F(ParameterOwnerTest, FilesParametersIntoSubsets)
{
    EXPECT_EQ(owner.allCount(), 4u);
    EXPECT_EQ(owner.visibleCount(), 2u);
    EXPECT_EQ(owner.reservedCount(), 2u);
    EXPECT_EQ(owner.visibleForIndex(0).lock()->controlId(), "gain");
    EXPECT_EQ(owner.visibleForIndex(1).lock()->controlId(), "cabsimType");
    EXPECT_EQ(owner.reservedForIndex(0).lock()->controlId(), "bypass");
    // The overall index and the subset indexes are not interchangeable: position 1 of all
    // parameters is the tap tempo, while position 1 of the visible ones is cabsimType.
    EXPECT_EQ(owner.forIndex(1).lock()->controlId(), "tapTimeBPM");
    // One past the end of each sequence gives an expired pointer instead of an exception, and so
    // does an unknown id.
    EXPECT_TRUE(owner.visibleForIndex(2).expired());
    EXPECT_TRUE(owner.reservedForIndex(2).expired());
    EXPECT_TRUE(owner.forIndex(4).expired());
    EXPECT_TRUE(owner.forId("nothing").expired());
    EXPECT_EQ(owner.visible().size(), 2u);
    EXPECT_EQ(owner.reserved().size(), 2u);
}

TEST_F(ParameterOwnerTest, NoBypassMeansNoBypassParameter)
{
    // The owner from SetUp was built before this change and keeps its bypass, so a second owner is
    // needed. hasTap is still set, which leaves one reserved parameter.
    unit["ui"].erase("hasBypass");
    ParameterOwner plain;
    plain.add(ParameterModelFactory().create(unit));
    EXPECT_TRUE(plain.forId("bypass").expired());
    EXPECT_EQ(plain.reservedCount(), 1u);
}

TEST_F(ParameterOwnerTest, SerializeWritesEveryValueWithItsType)
{
    // The node starts with a key of its own to show that serialize adds to the object and does not
    // replace it.
    json node = { { "nodeId", "amp" } };
    owner.serialize(node);
    EXPECT_EQ(node.at("nodeId"), "amp");
    EXPECT_EQ(node.at("dspUnitParameters"),
        (json { { "bypass", false }, { "cabsimType", "none" }, { "gain", 0.5 }, { "tapTimeBPM", 120.0 } }));
    // JSON equality treats 120 and 120.0 as the same number, so only the text shows that the tempo
    // is written as a floating-point value.
    EXPECT_EQ(node.at("dspUnitParameters").dump(),
        R"({"bypass":false,"cabsimType":"none","gain":0.5,"tapTimeBPM":120.0})");

    // A null value becomes an object, and an owner without parameters still writes the key, with
    // an empty object under it.
    json empty;
    ParameterOwner().serialize(empty);
    EXPECT_EQ(empty.at("dspUnitParameters"), json::object());
}

TEST_F(ParameterOwnerTest, DeserializeReadsValuesAndNodeId)
{
    // Parameters missing from the document keep their values, while the node id is handed to every
    // parameter, visible or reserved.
    owner.deserialize({ { "nodeId", "amp" }, { "dspUnitParameters", json::object() } });
    EXPECT_EQ(get("gain")->valueFloat(), 0.5f);
    EXPECT_EQ(get("cabsimType")->valueString(), "none");
    for (std::size_t i = 0; i < owner.allCount(); ++i) {
        EXPECT_EQ(owner.forIndex(i).lock()->nodeId(), "amp");
    }

    // The second item of the list is "4x12", hence index 1 below. This document has no nodeId,
    // which resets the id to an empty string.
    owner.deserialize(
        { { "dspUnitParameters", { { "gain", 0.25 }, { "bypass", true }, { "cabsimType", "4x12" } } } });
    EXPECT_EQ(get("gain")->valueFloat(), 0.25f);
    EXPECT_TRUE(get("bypass")->valueBool());
    EXPECT_EQ(get("cabsimType")->valueInt(), 1);
    EXPECT_EQ(get("gain")->nodeId(), "");

    // A unit definition carries its defaults instead.
    owner.deserialize(unit);
    EXPECT_EQ(get("gain")->valueFloat(), 0.5f);
    EXPECT_EQ(get("cabsimType")->valueString(), "none");
}

TEST_F(ParameterOwnerTest, BadDocumentsChangeNothing)
{
    // A recognisable id makes it possible to tell a kept id from one that was cleared or
    // overwritten.
    owner.nodeId("amp");
    try {
        owner.deserialize({ { "nodeId", "other" } });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ParameterOwner deserialize error for dsp parameters");
    }
    EXPECT_EQ(get("gain")->nodeId(), "amp");

    // Most of these documents pair a valid gain of 0.9 with a fault elsewhere. A reader that
    // assigned gain before finding the fault would leave 0.9 behind, so checking has to finish
    // before the first assignment.
    const json wrongTypes[] = {
        { { "dspUnitParameters", { { "gain", 0.9 }, { "cabsimType", 3 } } } },
        { { "dspUnitParameters", { { "gain", 0.9 }, { "bypass", "yes" } } } },
        { { "dspUnitParameters", { { "gain", "0.9" } } } },
        { { "nodeId", 7 }, { "dspUnitParameters", { { "gain", 0.9 } } } },
        { { "dspUnitParameters", json::array({ 0.9, true }) } },
    };
    for (const json& doc : wrongTypes) {
        EXPECT_THROW(owner.deserialize(doc), json::type_error) << doc.dump();
        EXPECT_EQ(get("gain")->valueFloat(), 0.5f) << doc.dump();
        EXPECT_FALSE(get("bypass")->valueBool());
        EXPECT_EQ(get("gain")->nodeId(), "amp");
    }
}

TEST_F(ParameterOwnerTest, CopiesShareUntilReplaced)
{
    // An ordinary copy holds the same parameter objects, so the pointers are equal and a value set
    // through one owner shows in the other.
    ParameterOwner copy = owner;
    EXPECT_EQ(copy.forId("gain").lock(), get("gain"));
    copy.replaceParametersWithCopies();
    ASSERT_NE(copy.forId("gain").lock(), get("gain"));
    copy.forId("gain").lock()->value(0.75f);
    EXPECT_EQ(get("gain")->valueFloat(), 0.5f);
    EXPECT_EQ(copy.visibleCount(), 2u);
    EXPECT_EQ(copy.reservedCount(), 2u);
    // The visible subset must point at the new copies too. Otherwise a lookup by index would still
    // reach the original's gain while a lookup by id reached the copy's.
    EXPECT_EQ(copy.visibleForIndex(0).lock(), copy.forId("gain").lock());
}

// A copy shares the index and the definition with the original; changing the copy's set or its
// parameters' definition gives the copy its own and leaves the original as it was.
TEST_F(ParameterOwnerTest, ChangingACopyNeverChangesTheOriginal)
{
    ParameterOwner copy = owner;
    // Without this step gain would be one shared object, and the edits below would reach the
    // original as well.
    copy.replaceParametersWithCopies();
    auto extra = std::make_shared<ParameterModelContinuous>(0.0f, 1.0f, 91, "t50");
    extra->controlId("level");
    copy.add(extra);
    EXPECT_EQ(copy.visibleCount(), 3u);
    EXPECT_EQ(owner.visibleCount(), 2u);
    EXPECT_TRUE(owner.forId("level").expired());

    auto gain = std::dynamic_pointer_cast<ParameterModelContinuous>(copy.forId("gain").lock());
    ASSERT_NE(gain, nullptr);
    gain->controlId("gain2");
    gain->format("%.3f");
    EXPECT_EQ(get("gain")->controlId(), "gain");
    EXPECT_EQ(std::dynamic_pointer_cast<ParameterModelContinuous>(get("gain"))->format(), "%f");
    EXPECT_EQ(gain->format(), "%.3f");
}

TEST_F(ParameterOwnerTest, LaterParameterWithTheSameIdWinsTheLookup)
{
    auto second = std::make_shared<ParameterModelContinuous>(0.0f, 1.0f, 91, "t50");
    second->controlId("gain");
    second->value(0.125f);
    // A duplicate id is accepted: the count rises to five, but the lookup returns the newer
    // object.
    owner.add(second);
    EXPECT_EQ(owner.allCount(), 5u);
    EXPECT_EQ(get("gain"), second);
    json node;
    owner.serialize(node);
    EXPECT_EQ(node.at("dspUnitParameters").at("gain"), 0.125);
    // Five parameters give four keys because both gains write to the same one, and the later
    // value, 0.125, is what remains.
    EXPECT_EQ(node.at("dspUnitParameters").size(), 4u);
}

TEST_F(ParameterOwnerTest, HiddenParametersAreOnlyInAllAndById)
{
    auto hidden = std::make_shared<ParameterModelContinuous>(0.0f, 1.0f, 91, "t50");
    hidden->controlId("legacy");
    // The flag is set before add, so the owner sees it when it files the parameter.
    hidden->visible(false);
    owner.add(hidden);
    // The subsets no longer add up to the total: five parameters, but two visible and two
    // reserved.
    EXPECT_EQ(owner.allCount(), 5u);
    EXPECT_EQ(owner.visibleCount(), 2u);
    EXPECT_EQ(owner.reservedCount(), 2u);
    EXPECT_EQ(get("legacy"), hidden);
}

} // namespace
