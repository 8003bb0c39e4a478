// SPDX-License-Identifier: GPL-3.0-or-later
#include "device_types/PresetNameVX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qoru::vael::interface {
namespace {

// Takes an int to keep the tables short. A negative count would turn into a huge size in the cast,
// and the string constructor would throw.
std::string spaces(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Amp names as the amplifier stores them, the display name the editor derives, and the two lines
// the name editor shows.
struct AmpNameCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string ampName;
    bool split;
    std::string display;
    // Left empty where the row does not check the lines.
    std::vector<std::string> lines;
};

class FromAmpName : public testing::TestWithParam<AmpNameCase> { };

TEST_P(FromAmpName, DerivesTheDisplayNameAndTheLines)
{
    const AmpNameCase& c = GetParam();
    const auto name = PresetNameVX::fromAmpName(c.ampName, c.split);
    EXPECT_EQ(name->displayName(), c.display);
    EXPECT_EQ(name->ampName(), c.ampName) << "the amp name is kept unchanged";
    if (!c.lines.empty()) {
        EXPECT_EQ(name->displayNameByFields(), c.lines);
    }
}

// The split applies only to names of exactly 16 characters: "DEEPBLUEGROOVE" plus two spaces is
// cut after 8 into "Deepblue Groove", while the bare 14 characters stay one word. Exempt words
// such as OD keep their capitals in the display name but not in the lines, which show "Od". Bytes
// outside ASCII neither separate words nor change case.
INSTANTIATE_TEST_SUITE_P(PresetNameVX, FromAmpName,
    testing::Values(AmpNameCase { "MyPreset", "MY" + spaces(6) + "PRESET" + spaces(2), true, "My Preset",
                        { "My" + spaces(6), "Preset" + spaces(2) } },
        AmpNameCase { "ExemptWordStaysUpperCase", "HEAVY" + spaces(3) + "OD" + spaces(6), true, "Heavy OD",
            { "Heavy" + spaces(3), "Od" + spaces(6) } },
        AmpNameCase { "HalvesSplitApart", "DEEPBLUEGROOVE" + spaces(2), true, "Deepblue Groove",
            { "Deepblue", "Groove" + spaces(2) } },
        AmpNameCase {
            "HalvesRunTogetherWithoutSplit", "DEEPBLUEGROOVE" + spaces(2), false, "Deepbluegroove", {} },
        AmpNameCase { "AllSpaces", spaces(16), true, "", { spaces(8), spaces(8) } },
        AmpNameCase { "PunctuationSeparates", "ROCK'N'ROLL", true, "Rock N Roll", {} },
        AmpNameCase { "NoSplitUnlessSixteen", "DEEPBLUEGROOVE", true, "Deepbluegroove", {} },
        AmpNameCase { "SeparatorsAtTheEndsLeaveNoSpace", "--A--B..", true, "A B", {} },
        AmpNameCase { "LowerCaseOdIsNotExempt", "od zz ZZ VH", true, "Od Zz ZZ VH", {} },
        AmpNameCase { "NonAsciiStaysInItsWord", "CAF\xC3\x89 BAR", true, "Caf\xC3\x89 Bar", {} }),
    [](const testing::TestParamInfo<AmpNameCase>& p) { return std::string(p.param.name); });

TEST(PresetNameVX, FromDisplayNameUpperCasesAndFitsSixteenCharacters)
{
    struct Case {
        std::string display;
        std::string amp;
    };
    // The amp name always comes out 16 long: 26 letters are cut after P, and "CAF NOIR!" has 9
    // characters and gets 7 spaces.
    const std::vector<Case> cases {
        { "My      Preset", "MY" + spaces(6) + "PRESET" + spaces(2) }, { "", spaces(16) },
        { "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOP" },
        { "Caf\xC3\xA9 Noir!", "CAF NOIR!" + spaces(7) }, // non-ASCII removed, '!' left to the field
    };
    for (const Case& c : cases) {
        const auto name = PresetNameVX::fromDisplayName(c.display);
        EXPECT_EQ(name->ampName(), c.amp) << c.display;
        // The display name stays as typed, including what the amp name had to drop.
        EXPECT_EQ(name->displayName(), c.display);
    }
}

TEST(PresetNameVX, FieldsAreTrimmedAndPaddedToEightEach)
{
    const PresetNameVX vx;
    // Trimming comes before padding: " ab" becomes "ab" and six spaces, so a leading space does
    // not shift the text in its line.
    EXPECT_EQ(vx.fieldsToAmpName({ " ab", "c " }), "ab" + spaces(6) + "c" + spaces(7));
    // No fields give an empty name, not 16 spaces.
    EXPECT_EQ(vx.fieldsToAmpName({}), "");
    // A field longer than a line is cut, so the name keeps its 16 characters.
    EXPECT_EQ(vx.fieldsToAmpName({ "ABCDEFGHIJ", "K" }),
        "ABCDEFGH"
        "K" + spaces(7));

    const PresetName base;
    // The base rules do not pad to a width; each field is followed by one space, the last one
    // included.
    EXPECT_EQ(base.fieldsToAmpName({ "A", "B" }), "A B ");
    EXPECT_EQ(base.fieldsToAmpName({}), "");
}

TEST(PresetNameVX, CutsTheAmpNameIntoTwoLines)
{
    // 19 characters, so the last three, QRS, fall outside the two lines of 8 and are dropped.
    const PresetNameVX full("", "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(full.ampNameByFields(), (std::vector<std::string> { "ABCDEFGH", "IJKLMNOP" }));
    // Cutting does not pad: the second line holds just the two remaining characters.
    const PresetNameVX shortName("", "ABCDEFGHIJ");
    EXPECT_EQ(shortName.ampNameByFields(), (std::vector<std::string> { "ABCDEFGH", "IJ" }));
    const PresetNameVX tiny("", "ABC");
    // There are two lines even when the name fits in the first, so the second is empty, not
    // absent.
    EXPECT_EQ(tiny.ampNameByFields(), (std::vector<std::string> { "ABC", "" }));
    EXPECT_EQ(PresetName("x", "ABC").ampNameByFields(), (std::vector<std::string> { "ABC" }));
}

TEST(PresetNameVX, RuleSetsDifferInFieldsAndCharacters)
{
    const PresetName base;
    // Built from a base name: both texts are taken over as they are, spaces included, while the VX
    // rules apply.
    const PresetNameVX vx(PresetName("Display", "  AMP  "));
    EXPECT_EQ(base.numberOfFields(), 1);
    EXPECT_EQ(base.maxCharactersPerField(), 31);
    EXPECT_EQ(base.allowedCharactersPerField().size(), 65u);
    EXPECT_EQ(vx.numberOfFields(), 2);
    EXPECT_EQ(vx.maxCharactersPerField(), 8);
    const std::string allowed = vx.allowedCharactersPerField();
    EXPECT_EQ(allowed.size(), 63u);
    EXPECT_EQ(allowed.find('\''), std::string::npos);
    EXPECT_EQ(allowed.find('_'), std::string::npos);
    EXPECT_NE(allowed.find(' '), std::string::npos);
    EXPECT_EQ(vx.displayName(), "Display");
    EXPECT_EQ(vx.ampNameWhitespaceTrimmed(), "AMP");
    // A copy through the base keeps the VX rules.
    EXPECT_EQ(vx.clone()->numberOfFields(), 2);
}

} // namespace
} // namespace qoru::vael::interface
