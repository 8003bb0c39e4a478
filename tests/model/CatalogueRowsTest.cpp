// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DSPUnitItemModel.h"
#include "model/EffectCategoryModel.h"
#include "model/NodeInfoModel.h"

#include <gtest/gtest.h>

namespace qoru::vael::model {
namespace {

using nlohmann::json;

TEST(DSPUnitItemModel, RowIsReadAndWrittenBackEnabled)
{
    // The third key is there to be ignored: serialize writes the two known keys, so "extra" must
    // be gone from the output.
    const DSPUnitItemModel row(
        json { { "TalsenId", "ZELT_TapeEcho" }, { "menuName18Max", "TAPE" }, { "extra", 1 } });
    json out;
    row.serialize(out);
    EXPECT_EQ(out, (json { { "TalsenId", "ZELT_TapeEcho" }, { "menuName18Max", "TAPE" } }));
    const DSPUnitItemModel back(out);
    EXPECT_EQ(back.talsenId(), "ZELT_TapeEcho");
    EXPECT_EQ(back.menuName(), "TAPE");
    // The enabled state is not part of the JSON, so a row that has just been read starts out
    // enabled.
    EXPECT_TRUE(back.enabled());
}

TEST(DSPUnitItemModel, MissingOrMistypedKeysFailAndLeaveTheRow)
{
    DSPUnitItemModel row(json { { "TalsenId", "ZELT_A" }, { "menuName18Max", "A" } });
    // TalsenId is present and only the second key is missing. The row must therefore read both
    // values before it stores either, or it would end up as ZELT_B with the old menu name.
    EXPECT_THROW(row.deserialize(json { { "TalsenId", "ZELT_B" } }), json::out_of_range);
    // Here the key exists but holds a number, which the JSON library reports as type_error rather
    // than out_of_range.
    EXPECT_THROW(
        row.deserialize(json { { "TalsenId", "ZELT_B" }, { "menuName18Max", 3 } }), json::type_error);
    EXPECT_EQ(row.talsenId(), "ZELT_A");
    EXPECT_EQ(row.menuName(), "A");
}

TEST(EffectCategoryModel, CategoryRoundTripKeepsUnitOrder)
{
    const json doc = json::parse(R"({"categoryName":"delay","menuName18Max":"DELAY","dspUnits":[
        {"TalsenId":"ZELT_Passthru","menuName18Max":"NONE"},{"TalsenId":"ZELT_TapeEcho","menuName18Max":"TAPE"},
        {"TalsenId":"ZELT_SmallRoom","menuName18Max":"ROOM"}]})");
    const EffectCategoryModel category(doc);
    ASSERT_EQ(category.effects().size(), 3u);
    EXPECT_EQ(category.effects()[2].talsenId(), "ZELT_SmallRoom");
    json out;
    category.serialize(out);
    // JSON arrays compare element by element, so this also fails if the units come back in a
    // different order.
    EXPECT_EQ(out, doc);
}

TEST(EffectCategoryModel, NoUnitsWritesAnEmptyArray)
{
    const EffectCategoryModel category(
        json::parse(R"({"categoryName":"eq","menuName18Max":"EQ","dspUnits":[]})"));
    EXPECT_TRUE(category.effects().empty());
    json out;
    category.serialize(out);
    // An empty category must be written as [] and not as null. The check is needed before empty(),
    // which is true for null as well.
    ASSERT_TRUE(out["dspUnits"].is_array());
    EXPECT_TRUE(out["dspUnits"].empty());
}

TEST(EffectCategoryModel, BrokenDocumentsFailAndLeaveTheCategory)
{
    EffectCategoryModel category(json::parse(
        R"({"categoryName":"mod","menuName18Max":"MOD","dspUnits":[{"TalsenId":"ZELT_A","menuName18Max":"A"}]})"));
    // In turn: the unit list is missing, it is an object instead of an array, and a unit in it
    // lacks its menu name. The last one fails only after the category's own names could be read.
    const char* broken[] = {
        R"({"categoryName":"x","menuName18Max":"X"})",
        R"({"categoryName":"x","menuName18Max":"X","dspUnits":{"TalsenId":"ZELT_B","menuName18Max":"B"}})",
        R"({"categoryName":"x","menuName18Max":"X","dspUnits":[{"TalsenId":"ZELT_B"}]})",
    };
    for (const char* text : broken) {
        // json::exception is the common base of the library's errors, so missing keys and wrong
        // types are both accepted.
        EXPECT_THROW(category.deserialize(json::parse(text)), json::exception) << text;
        EXPECT_EQ(category.categoryName(), "mod");
        ASSERT_EQ(category.effects().size(), 1u);
    }
}

TEST(NodeInfoModel, InfoRoundTripAndDocumentWithoutInfo)
{
    NodeInfoModel info;
    info.deserialize(json::parse(R"({"TalsenId":"ZELT_X","info":{"displayName":"Tape Echo",
        "audioGuiObjectNameMinimized":"TAPE","audioGuiObjectNameMaximized":"TAPE ECHO",
        "category":"effect","subcategory":"delay"}})"));
    EXPECT_EQ(info.audioGuiOjbectNameMaximized(), "TAPE ECHO");
    EXPECT_EQ(info.subcategory(), "delay");

    // A document without "info" is no error and does not clear the model: the display name from
    // the first document stays.
    info.deserialize(json { { "TalsenId", "ZELT_Y" } });
    EXPECT_EQ(info.displayName(), "Tape Echo");

    json out;
    info.serialize(out);
    // A separate, empty model, so the values checked below can only come from the serialized
    // output.
    NodeInfoModel copy;
    copy.deserialize(out);
    EXPECT_EQ(copy.displayName(), "Tape Echo");
    EXPECT_EQ(copy.audioGuiObjectNameMinimized(), "TAPE");
    EXPECT_EQ(copy.category(), "effect");
}

TEST(NodeInfoModel, IncompleteInfoFailsAndChangesNothing)
{
    NodeInfoModel info;
    info.deserialize(json { { "info",
        { { "displayName", "A" }, { "audioGuiObjectNameMinimized", "A" },
            { "audioGuiObjectNameMaximized", "A" }, { "category", "utility" },
            { "subcategory", "utility" } } } });
    // displayName is valid and the other keys are missing, so storing fields one at a time would
    // leave "B" behind. The old name must survive the exception.
    EXPECT_THROW(info.deserialize(json { { "info", { { "displayName", "B" } } } }), json::out_of_range);
    EXPECT_EQ(info.displayName(), "A");
}

} // namespace
} // namespace qoru::vael::model
