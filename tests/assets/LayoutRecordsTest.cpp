// SPDX-License-Identifier: GPL-3.0-or-later
// The module layout records: overlay reading, the text forms of the enumerations and the colour,
// the knob arrangements and the choice among them.
#include "LayoutFixture.h"
#include "assets/ItemLayout.h"
#include "assets/LayoutJson.h"
#include "assets/SkeuoLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qoru::vael::ui::testing::PrintTo;
using namespace qoru::vael::ui;
using nlohmann::json;
using qoru::vael::ui::testing::LayoutLogCapture;

// The starting point for the overlay tests. Size, label position and alignment are small, top and
// left, not the medium, bottom and center that unknown texts turn into, so a field that was reset
// by mistake shows up.
SkeuoLayout barrel_layout()
{
    SkeuoLayout layout;
    layout.background = "case_x";
    layout.knobs.type = "barrel";
    layout.knobs.size = Knobs::Size::small;
    layout.knobs.labelColor = juce::Colours::red;
    layout.knobs.labelPosition = Knobs::Position::top;
    layout.knobs.labelInset = 3;
    layout.indicator.type = "jewel";
    layout.indicator.x = 7.0f;
    layout.banner.width = 20.0f;
    layout.isTalsen = true;
    layout.detailAlignment = alignment::Horizontal::left;
    return layout;
}

// Turns a layout into one JSON value, so that a single comparison covers many fields. The knob
// fields land at the top level, the indicator and banner under their own keys. The footswitch and
// the item layouts are not included, so a change to those goes unnoticed here.
json knobs_json(const SkeuoLayout& layout)
{
    json out;
    layout.knobs.serialize(out);
    layout.indicator.serialize(out["indicator"]);
    layout.banner.serialize(out["banner"]);
    out["background"] = layout.background;
    out["isTalsen"] = layout.isTalsen;
    out["detailAlignment"] = serialize(layout.detailAlignment);
    return out;
}

// Checks both levels: an empty object for the whole layout, then empty objects for the nested
// records, which are entered but hold no keys.
TEST(LayoutRecords, AnEmptyObjectLeavesEveryFieldAsItWas)
{
    SkeuoLayout layout = barrel_layout();
    const json before = knobs_json(layout);
    layout.deserialize(json::object());
    layout.deserialize(
        { { "knobs", json::object() }, { "indicator", json::object() }, { "banner", json::object() } });
    EXPECT_EQ(knobs_json(layout), before);
}

TEST(LayoutRecords, AKeyChangesOnlyItsFieldAndInheritsTheRest)
{
    // barrel_layout() does not set the footswitch, so the x of 0 expected below is the record's
    // default, while the y of 9 comes from the JSON.
    SkeuoLayout layout = barrel_layout();
    layout.deserialize(json::parse(R"({"knobs": {"legend": "dotwhite"}, "stomp": {"type": "pad", "y": 9}})"));
    EXPECT_EQ(layout.knobs.legend, "dotwhite");
    EXPECT_EQ(layout.knobs.type, "barrel");
    EXPECT_EQ(layout.knobs.size, Knobs::Size::small);
    EXPECT_EQ(layout.knobs.labelInset, 3);
    EXPECT_EQ(layout.stomp.type, "pad");
    EXPECT_EQ(layout.stomp.origin(), juce::Point<float>(0.0f, 9.0f));
    EXPECT_EQ(layout.indicator.type, "jewel");
}

TEST(LayoutRecords, AWrongValueTypeThrowsAndLeavesTheNestedRecordWhole)
{
    // The "type" is valid and only "x" is wrong. If the fields went straight into the layout, the
    // type could already read "3rdparty" when the exception leaves.
    SkeuoLayout layout = barrel_layout();
    EXPECT_THROW(layout.deserialize(json::parse(R"({"indicator": {"type": "3rdparty", "x": "left"}})")),
        json::type_error);
    // The nested record is read into a copy, so a half-read lamp never reaches the layout.
    EXPECT_EQ(layout.indicator.type, "jewel");
    EXPECT_EQ(layout.indicator.x, 7.0f);
    // A number is refused here, whereas an unknown text such as "middle" is accepted and becomes
    // "center".
    EXPECT_THROW(layout.deserialize(json::parse(R"({"detailAlignment": 1})")), json::type_error);
}

// A key with a null value still counts as present. The other inputs must give false and not throw,
// even the array and the string that contain the text "a" without having it as a key.
TEST(LayoutRecords, ExistsOnlyForObjectsHoldingTheKey)
{
    EXPECT_TRUE(exists(json::parse(R"({"a": null})"), "a"));
    for (const char* text : { R"({"b": 1})", R"(["a"])", "null", R"("a")", "3" })
        EXPECT_FALSE(exists(json::parse(text), "a")) << text;
}

// `field` is the JSON key to read and also decides which record reads it. `expected` differs from
// `value` where the text is unknown or has a shorter form.
struct TextForm {
    const char* name;
    json field;
    json value;
    json expected; // the value's text form after reading, serialised back
};

class LayoutTextForms : public ::testing::TestWithParam<TextForm> { };

TEST_P(LayoutTextForms, ReadAsTheRecordsReadThem)
{
    const TextForm& form = GetParam();
    Knobs knobs;
    SkeuoLayout layout;
    // A single pair whose first element is a string makes nlohmann build an object, for example
    // {"size": "small"}, not an array.
    const json in = { { form.field.get<std::string>(), form.value } };
    // detailAlignment is a field of the layout itself; the other keys in the table belong to the
    // knobs. A new key of any other record would need its own branch.
    if (form.field == "detailAlignment") {
        layout.deserialize(in);
        EXPECT_EQ(serialize(layout.detailAlignment), form.expected);
    } else {
        knobs.deserialize(in);
        json out;
        knobs.serialize(out);
        EXPECT_EQ(out[form.field.get<std::string>()], form.expected);
    }
}

// Unknown sizes read as medium, unknown label positions as bottom and unknown alignments as
// center. Colours come back as eight hex digits with alpha first: six digits count as opaque, so
// "#ff0000" gives "ffff0000", while "80ff0000" keeps its alpha of 80.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTextForms,
    ::testing::Values(TextForm { "SizeSmall", "size", "small", "small" },
        TextForm { "SizeLarge", "size", "large", "large" }, TextForm { "SizeHuge", "size", "huge", "medium" },
        TextForm { "SizeNumber", "size", 2, "medium" },
        TextForm { "PositionTop", "labelPosition", "top", "top" },
        TextForm { "PositionLeft", "labelPosition", "left", "bottom" },
        TextForm { "AlignRight", "detailAlignment", "right", "right" },
        TextForm { "AlignLeft", "detailAlignment", "left", "left" },
        TextForm { "AlignCenter", "detailAlignment", "center", "center" },
        TextForm { "AlignMiddle", "detailAlignment", "middle", "center" },
        TextForm { "ColourHashRgb", "labelColor", "#ff0000", "ffff0000" },
        TextForm { "ColourRgb", "labelColor", "ff0000", "ffff0000" },
        TextForm { "ColourBlack", "labelColor", "#000000", "ff000000" },
        TextForm { "ColourArgb", "labelColor", "80ff0000", "80ff0000" }),
    qoru::vael::ui::testing::CaseName {});

// Unlike a numeric size, which quietly reads as medium, a numeric colour throws.
TEST(LayoutRecords, AColourMustBeText)
{
    Knobs knobs;
    EXPECT_THROW(knobs.deserialize(json::parse(R"({"labelColor": 255})")), json::type_error);
}

// `text` is the JSON laid over an unbounded arrangement; the three numbers are what the accessors
// must then return.
struct Capacity {
    const char* name;
    const char* text;
    int rows, rowMax, maxCount;
};

class ItemLayoutCapacity : public ::testing::TestWithParam<Capacity> { };

TEST_P(ItemLayoutCapacity, MinusOneIsUnbounded)
{
    // Both limits start at -1, so a key missing from the text leaves its limit unbounded.
    ItemLayout layout(-1, -1);
    layout.deserialize(json::parse(GetParam().text));
    EXPECT_EQ(layout.rows(), GetParam().rows);
    EXPECT_EQ(layout.rowMax(), GetParam().rowMax);
    EXPECT_EQ(layout.maxCount(), GetParam().maxCount);
}

// Two rows of two hold 2 x 2 = 4. Once either limit is -1 the total must be -1 as well; plain
// multiplication would give -3 for "OnlyMax" and 1 for "Empty".
INSTANTIATE_TEST_SUITE_P(Cases, ItemLayoutCapacity,
    ::testing::Values(Capacity { "TwoByTwo", R"({"rows": 2, "max": 2})", 2, 2, 4 },
        Capacity { "OnlyMax", R"({"max": 3})", -1, 3, -1 },
        Capacity { "OnlyRows", R"({"rows": 1})", 1, -1, -1 }, Capacity { "Empty", "{}", -1, -1, -1 }),
    qoru::vael::ui::testing::CaseName {});

// The arrangements hold 2 and 4 knobs. Two knobs fit the first; three do not, so the second is
// taken. Both rows are two wide, and on that tie widestKnobLayout() returns the first.
TEST(LayoutForKnobCount, TakesTheFirstArrangementThatHoldsTheKnobs)
{
    SkeuoLayout layout;
    layout.itemLayouts = { std::make_shared<ItemLayout>(1, 2), std::make_shared<ItemLayout>(2, 2) };
    EXPECT_EQ(layout.layoutForKnobCount(2), layout.itemLayouts[0]);
    EXPECT_EQ(layout.layoutForKnobCount(3), layout.itemLayouts[1]);
    EXPECT_EQ(layout.widestKnobLayout(), layout.itemLayouts[0]);

    // One row without a limit holds any number of knobs, 40 included, so no fallback is needed.
    layout.itemLayouts = { std::make_shared<ItemLayout>(1, -1) };
    EXPECT_EQ(layout.layoutForKnobCount(40), layout.itemLayouts[0]);
}

TEST(LayoutForKnobCount, FallsBackToOneUnboundedRowWithAWarning)
{
    SkeuoLayout layout;
    layout.itemLayouts = { std::make_shared<ItemLayout>(1, 2), std::make_shared<ItemLayout>(2, 2) };
    // Covers both ways to find nothing: arrangements that hold 4 at most when 5 are asked for, and
    // no arrangements at all. The elements of the braced list are const, so the choice must work
    // on a const layout.
    for (auto& candidate : { layout, SkeuoLayout {} }) {
        // Made anew in each round, so the warning of the first round cannot satisfy the check of
        // the second.
        LayoutLogCapture log;
        const auto fallback = candidate.layoutForKnobCount(5);
        EXPECT_TRUE(log.has("warning no layout for 5 items found, returning 1 row")) << log.text();
        EXPECT_EQ(fallback->rows(), 1);
        EXPECT_EQ(fallback->rowMax(), -1);
        // The caller is the only owner, so the fallback is a fresh object that the layout has not
        // kept.
        EXPECT_EQ(fallback.use_count(), 1);
    }
}

} // namespace
