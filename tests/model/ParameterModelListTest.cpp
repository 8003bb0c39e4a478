// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelListBool.h"

#include "../base/LogCapture.h"
#include "ParameterEntries.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

namespace {

using nlohmann::json;
using qoru::vael::model::ParameterModelList;
using qoru::vael::model::ParameterModelListBool;

using qoru::vael::model::testing::uiParameter;

// Builds the item texts "item0" up to "item" plus count - 1, so a test can derive the expected
// text from the index: index 3 of numbered(5) holds "item3". A count of zero or less gives an
// empty list.
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        items.push_back("item" + std::to_string(i));
    }
    return items;
}

TEST(ParameterModelList, ListBoolWithoutItemsIsFalseTrue)
{
    const ParameterModelListBool p(uiParameter("listBool", "bright", json::object()));
    EXPECT_EQ(p.values(), (std::vector<std::string> { "false", "true" }));
    EXPECT_EQ(p.numSteps(), 2);
    // The position reads 0.0 although no text is stored yet, so the position alone does not tell
    // "first item chosen" from "nothing set".
    EXPECT_EQ(p.normalizedValue(), 0.0);
    EXPECT_EQ(p.value(), ""); // no value until one is set
    EXPECT_EQ(p.type(), qoru::vael::model::kParameterListBool);
}

// A typed true or false must land on the knob position that reads back as the same value.
TEST(ParameterModelList, ListBoolTypedValueReadsBackAsTheSameValue)
{
    const ParameterModelListBool p(uiParameter("listBool", "bright", json::object()));
    // Both conversions work on a const parameter and leave its stored value alone, so one object
    // serves both rounds.
    for (const bool b : { false, true })
        EXPECT_EQ(p.convertNormalizedToValueBool(p.convertBoolDisplayValueToNormalized(b)), b) << b;
}

TEST(ParameterModelList, RemappedSwitchShowsAndParsesDisplayItems)
{
    // Stored items and display items pair up by index: "off" with "OFF", "on" with "ON".
    const json bright = uiParameter("list", "bright",
        { { "listItems", { "off", "on" } }, { "remap", { { "listItems", { "OFF", "ON" } } } } });
    ParameterModelList p(bright);
    p.index(0);
    EXPECT_EQ(p.value(), "off");
    EXPECT_EQ(p.displayValue(), "OFF");
    EXPECT_EQ(p.displayValueString(), "OFF");

    // Typed text is matched against the display items without regard to letter case or surrounding
    // spaces. " on " finds "ON" at index 1 of two items, which is position 1 / (2 - 1) = 1.0. Text
    // that matches nothing, the empty text included, gives no position instead of falling back to
    // the first item.
    const struct {
        const char* text;
        std::optional<double> position;
    } typed[] = { { " on ", 1.0 }, { "Off", 0.0 }, { "maybe", std::nullopt }, { "", std::nullopt } };
    for (const auto& t : typed) {
        EXPECT_EQ(p.convertStringDisplayValueToNormalized(t.text), t.position) << '"' << t.text << '"';
    }
    // Without a remap there are no display items to match, so even the exact text of a stored item
    // gives no position. Callers have to handle the empty optional.
    const ParameterModelList withoutRemap(
        uiParameter("list", "bright", { { "listItems", { "off", "on" } } }));
    EXPECT_EQ(withoutRemap.convertStringDisplayValueToNormalized("on"), std::nullopt);

    // Setting by display text stores the paired item, not the text passed in.
    p.displayValue(std::string("ON"));
    EXPECT_EQ(p.value(), "on");
    EXPECT_EQ(p.index(), 1);
}

// The bool stands for the index, not for the meaning of the text: false selects item 0 and true
// item 1. With the items in the order "ON", "OFF", the value false therefore reads as "ON".
// Swapping the items changes the texts but not the bools written to presets.
TEST(ParameterModelList, BypassStyleBoolMapping)
{
    ParameterModelListBool bypass(std::vector<std::string> { "ON", "OFF" });
    // The control id is the key that serializeValue writes under, so it has to be set before the
    // parameter is serialized.
    bypass.controlId("bypass");
    json out;

    bypass.value(false);
    EXPECT_EQ(bypass.index(), 0);
    EXPECT_EQ(bypass.value(), "ON");
    EXPECT_FALSE(bypass.valueBool());
    // The json starts out null and becomes an object with this first write; the later call
    // replaces the same key. What is written is the bool, not the item text.
    bypass.serializeValue(out);
    EXPECT_EQ(out.at("bypass"), false);

    bypass.value(true);
    EXPECT_EQ(bypass.index(), 1);
    EXPECT_EQ(bypass.value(), "OFF");
    EXPECT_TRUE(bypass.valueBool());
    bypass.serializeValue(out);
    EXPECT_EQ(out.at("bypass"), true);

    // The switch point is the middle of the travel, and the middle itself already counts as true.
    EXPECT_TRUE(bypass.convertNormalizedToValueBool(0.5));
    EXPECT_FALSE(bypass.convertNormalizedToValueBool(0.4999));
    // A plain list has no bool reading.
    ParameterModelList list(std::vector<std::string> { "a", "b" });
    list.value(true);
    EXPECT_EQ(list.index(), 0);
    EXPECT_FALSE(list.valueBool());
}

TEST(ParameterModelList, KnobPositionToItem)
{
    const ParameterModelList five(numbered(5));
    // The position is limited to 0..1, scaled by the highest index and rounded to the nearest
    // item. With five items 0.3 * 4 = 1.2 gives 1, 0.375 * 4 = 1.5 rounds up to 2, and 0.99 * 4 =
    // 3.96 gives 4, where truncation would give 3.
    const struct {
        double position;
        int index;
    } cases[] = { { 0.3, 1 }, { 0.375, 2 }, { 1.7, 4 }, { -1.0, 0 }, { 0.99, 4 }, { 0.0, 0 }, { 1.0, 4 } };
    for (const auto& c : cases) {
        EXPECT_EQ(five.convertNormalizedToValueInt(c.position), c.index) << c.position;
        EXPECT_EQ(five.convertNormalizedToValueString(c.position), "item" + std::to_string(c.index));
    }
    ParameterModelList p(numbered(5));
    p.normalizedValue(0.99);
    EXPECT_EQ(p.index(), 4);
    EXPECT_EQ(p.value(), "item4");
}

TEST(ParameterModelList, EveryPositionReadBackSelectsItsItem)
{
    // With 27 items the positions lie 1/26 apart, which binary floating point cannot hold exactly.
    // A position times 26 can come out slightly below its index, so the way back has to round. The
    // follower keeps its own index, so it shows what the position alone carries over.
    ParameterModelList p(numbered(27));
    ParameterModelList follower(numbered(27));
    for (int i = 0; i < 27; ++i) {
        p.index(i);
        follower.normalizedValue(p.normalizedValue());
        EXPECT_EQ(follower.index(), i);
    }
}

TEST(ParameterModelList, TextsOutsideTheItemsAreKept)
{
    ParameterModelList p(uiParameter("list", "cabsimType", { { "listItems", { "none", "4x12" } } }));
    p.value("4x12");
    EXPECT_EQ(p.index(), 1);
    // An unknown text is stored as it is while the index drops to 0, so index 0 does not prove
    // that the first item is the value.
    p.value("xyz");
    EXPECT_EQ(p.value(), "xyz");
    EXPECT_EQ(p.index(), 0);
    json out;
    // Serializing uses the stored text, not the item at the index; otherwise "none" would replace
    // "xyz" in the preset.
    p.serializeValue(out);
    EXPECT_EQ(out.at("cabsimType"), "xyz");
    p.index(7); // beyond the items: limited to the last
    EXPECT_EQ(p.value(), "4x12");
}

TEST(ParameterModelList, ValuesFromPresetData)
{
    const qoru::testing::LogCapture log;
    ParameterModelList list(uiParameter("list", "cabsimType", { { "listItems", { "none", "4x12" } } }));
    list.deserializeValue(json { { "cabsimType", "4x12" } });
    EXPECT_EQ(list.index(), 1);
    list.deserializeValue(json::object()); // empty: silently nothing
    EXPECT_TRUE(log.lines().empty());
    list.deserializeValue(json { { "gain", 0.5 } }); // missing: logged, nothing changes
    EXPECT_EQ(list.value(), "4x12");
    // A number is not turned into text. The exception reaches the caller, and the old value stays
    // because nothing was stored before the throw.
    EXPECT_THROW(list.deserializeValue(json { { "cabsimType", 1 } }), json::type_error);
    EXPECT_EQ(list.value(), "4x12");

    ParameterModelListBool bright(uiParameter("listBool", "bright", json::object()));
    bright.deserializeValue(json { { "bright", true } });
    EXPECT_TRUE(bright.valueBool());
    // A missing key keeps the current true; it does not reset the switch to false.
    bright.deserializeValue(json { { "gain", 0.5 } });
    EXPECT_TRUE(bright.valueBool());
    EXPECT_THROW(bright.deserializeValue(json { { "bright", "true" } }), json::type_error);

    // The capture collects over the whole test, so this exact list also shows that the empty
    // object and the two type errors logged nothing. Only the bool list adds the data itself to
    // its line.
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> {
            "error ParameterModelList::deserializeValue missing cabsimType from preset data",
            "error ParameterModelListBool::deserializeValue missing bright from preset data: "
            "{\"gain\":0.5}" }));
}

// Preset data comes from the amplifier or a file: it is logged escaped, on lines that name their
// source file like every other line.
TEST(ParameterModelList, MissingValueLinesNameTheirSourceAndEscapeTheData)
{
    const qoru::testing::LogCapture log;
    // In the pattern %s is the base name of the source file, which spdlog fills in only when the
    // log call passes its source location. The pattern goes to the default logger, so it is set
    // once the capture is in place.
    spdlog::default_logger()->set_pattern("%s %l %v");
    ParameterModelList list(uiParameter("list", "cabsimType", { { "listItems", { "none", "4x12" } } }));
    list.deserializeValue(json { { "gain", 0.5 } });
    ParameterModelListBool bright(uiParameter("listBool", "bright", json::object()));
    // The key holds a two-byte UTF-8 letter and a line break. Dumping the json turns the break
    // into a backslash and an n, and the escaping then doubles that backslash, while the two bytes
    // appear as \xc3\xa9. The expected text is a raw literal, so its backslashes are real
    // characters.
    bright.deserializeValue(json { { "caf\xc3\xa9\n", 1 } });
    EXPECT_EQ(log.lines(),
        (std::vector<std::string> { "ParameterModelList.cpp error ParameterModelList::deserializeValue "
                                    "missing cabsimType from preset data",
            R"(ParameterModelListBool.cpp error ParameterModelListBool::deserializeValue missing bright from preset data: {"caf\xc3\xa9\\n":1})" }));
}

TEST(ParameterModelList, DefinitionErrors)
{
    EXPECT_THROW(ParameterModelList(uiParameter("list", "x", { { "listItems", "a" } })), json::type_error);
    EXPECT_THROW(
        ParameterModelList(uiParameter("list", "x", { { "listItems", { "a", 2 } } })), json::type_error);
    // Neither the entry nor its remap holds "listItems"; a missing key shows up as out_of_range, a
    // value of the wrong kind as type_error.
    EXPECT_THROW(
        ParameterModelList(uiParameter("list", "x", { { "remap", json::object() } })), json::out_of_range);
    // Lists that no lookup could stay inside are refused when read.
    EXPECT_THROW(ParameterModelList(uiParameter("list", "x", { { "listItems", json::array() } })),
        std::invalid_argument);
    // Items and display items are paired by index, so their counts must agree. Here index 1 would
    // have no display text.
    EXPECT_THROW(ParameterModelList(uiParameter("list", "x",
                     { { "listItems", { "a", "b" } }, { "remap", { { "listItems", { "A" } } } } })),
        std::invalid_argument);
}

} // namespace
