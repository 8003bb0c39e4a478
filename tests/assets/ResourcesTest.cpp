// SPDX-License-Identifier: GPL-3.0-or-later
// The asset registry over small tables made in the tests, and over the embedded table.
#include "assets/Resources.h"
#include "assets/AssetName.h"

#include "LayoutFixture.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using qoru::vael::ui::Resources;
using qoru::vael::ui::ResourceTable;
using qoru::vael::ui::SizeClass;

using FixtureTable = qoru::vael::ui::testing::LayoutFixtureTable;
using LogCapture = qoru::vael::ui::testing::LayoutLogCapture;
using qoru::vael::ui::testing::png_bytes;

// Builds asset registries from small in-memory tables and checks what they accept, index, decode
// and log. A table is a list of name and bytes pairs whose order gives the indices that knob,
// legend and filmstrip lookups return. Names are parsed while the registry is constructed, so
// malformed ones throw there, and later lookups go by key, by index, or by style, size class and
// density. The last tests build the registry without a table argument and check the embedded data.
// This helper serves tests that look at names alone, so its bytes are no real picture.
FixtureTable names_only(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& name : names)
        entries.emplace_back(name, "bytes");
    return FixtureTable(std::move(entries));
}

// The red rectangle fills the top half; the recolouring test depends on this exact colour.
const std::string svg_text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                             "<rect width=\"8\" height=\"4\" fill=\"#ff0000\"/></svg>";

struct MalformedTable {
    const char* label;
    std::vector<std::string> names;
    std::string message;
};

void PrintTo(const MalformedTable& value, std::ostream* out)
{
    *out << value.label;
}

class ResourcesRefusal : public ::testing::TestWithParam<MalformedTable> { };

// An exception of another type passes the handler and fails the test, so the type is checked along
// with the full text.
TEST_P(ResourcesRefusal, ThrowsRuntimeErrorWithItsText)
{
    FixtureTable fixture = names_only(GetParam().names);
    try {
        const Resources resources(fixture.table());
        FAIL() << "the table was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// The first name lacks the frame token of a full name such as knob_barrel_s_00_2x_png. In the
// duplicate case x_png and x_svg both shorten to the key x, and the row between them shows that
// the clash is found without the two being neighbours.
INSTANTIATE_TEST_SUITE_P(Names, ResourcesRefusal,
    ::testing::Values(MalformedTable { "KnobTooFewTokens", { "knob_barrel_s_2x_png" },
                          "parse_knob_tokens: minimum token count not met, can't parse" },
        MalformedTable {
            "DensityZero", { "knob_barrel_s_00_0x_png" }, "failed to parse pixel density from token: 0x" },
        MalformedTable {
            "LegendDensityZero", { "legend_dots_s_0x_png" }, "failed to parse pixel density from token: 0x" },
        MalformedTable {
            "SizeClass", { "knob_barrel_xs_00_2x_png" }, "failed to parse size class from token: xs" },
        MalformedTable {
            "DuplicatePlainKey", { "x_png", "other_png", "x_svg" }, "duplicate resource name! x" }),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(Resources, DensityThatIsNotANumberFailsAsTheConversionDoes)
{
    // Kept out of the refusal cases because std::invalid_argument is a logic_error, which a
    // runtime_error handler does not catch.
    FixtureTable fixture = names_only({ "knob_barrel_s_00_x2_png" });
    EXPECT_THROW(Resources { fixture.table() }, std::invalid_argument);
}

class ResourcesPlainAssets : public ::testing::Test {
protected:
    // Declared before the registry because members are initialised in declaration order. The
    // positions matter: tests use 1 for the BrantorVX252x picture, 6 for the filmstrip and 7 as
    // the first index past the end.
    FixtureTable fixture { {
        { "iconrescan_svg", svg_text },
        { "BrantorVX252x_png", png_bytes(6, 4) },
        { "ZELT_extender_json", "{ \"modules\": {} }" },
        { "empty_png", "" },
        { "legend_short_png", "ignored" },
        { "legend_long_m_2x_extra_png", "ignored" },
        { "knobstrip_chicken_strip_png", "strip" },
    } };
    const Resources resources { fixture.table() };
    // A picture that must survive a failed lookup untouched.
    juce::Image image { juce::Image::ARGB, 1, 1, true };
};

TEST_F(ResourcesPlainAssets, KeysDropOnlyAPictureExtension)
{
    EXPECT_NE(resources.getImageDataForKey("iconrescan").first, nullptr);
    // The svg ending was dropped from the key, so the full name finds nothing, whereas the json
    // name below keeps its ending.
    EXPECT_EQ(resources.getImageDataForKey("iconrescan_svg"), (std::pair<const char*, int> { nullptr, 0 }));
    const auto layout = resources.getImageDataForKey("ZELT_extender_json");
    EXPECT_EQ(std::string(layout.first, static_cast<std::size_t>(layout.second)), "{ \"modules\": {} }");
}

TEST_F(ResourcesPlainAssets, DecodesPicturesAndAnswersTrueWithANullImageForOtherBytes)
{
    ASSERT_TRUE(resources.getImageForKey("BrantorVX252x", image));
    EXPECT_EQ(image.getWidth(), 6);
    EXPECT_EQ(image.getHeight(), 4);

    // True means that bytes were found, not that they were a picture. The image decoded above is
    // replaced by a null one, so a caller has to test isNull as well.
    EXPECT_TRUE(resources.getImageForKey("ZELT_extender_json", image));
    EXPECT_TRUE(image.isNull());
}

TEST_F(ResourcesPlainAssets, UnknownOrEmptyAssetsLeaveTheImageUntouched)
{
    // Four ways to miss: no such name, a resource of zero bytes, and legend names with two and
    // five tokens, where names like legend_numbers_m and legend_numbers_m_2x have three and four.
    for (const char* key : { "unknown", "empty", "legend_short", "legend_long_m_2x_extra" }) {
        EXPECT_FALSE(resources.getImageForKey(key, image)) << key;
        EXPECT_FALSE(image.isNull()) << key;
        EXPECT_EQ(resources.getDrawableForKey(key), nullptr) << key;
    }
    // The valid indices run from 0 to 6, so these are the nearest ones outside on either side.
    for (const int index : { -1, 7 })
        EXPECT_FALSE(resources.getImage(index, image)) << index;
    EXPECT_EQ(resources.getImageData(7), (std::pair<const char*, int> { nullptr, 0 }));
}

TEST_F(ResourcesPlainAssets, SharedPicturesAreOnePerResourceWithTheDecodedPixels)
{
    juce::Image shared;
    ASSERT_TRUE(resources.getSharedImageForKey("BrantorVX252x", shared));
    ASSERT_TRUE(resources.getImageForKey("BrantorVX252x", image));
    EXPECT_EQ(shared.getBounds(), image.getBounds());
    // In a picture of 6 by 4 this is the last pixel, so the whole area has to be decoded.
    EXPECT_EQ(shared.getPixelAt(5, 3), image.getPixelAt(5, 3));
    juce::Image again;
    ASSERT_TRUE(resources.getSharedImage(1, again)); // BrantorVX252x_png by its index
    // juce::Image compares the pixel storage it refers to, not the pixels, so a second decoding of
    // the same bytes would not be equal.
    EXPECT_EQ(again, shared) << "the same picture for every caller";

    // As with getImageForKey, undecodable bytes answer true and overwrite the argument, while the
    // missing and empty assets below leave it as it was.
    EXPECT_TRUE(resources.getSharedImageForKey("ZELT_extender_json", again));
    EXPECT_TRUE(again.isNull());
    for (const char* key : { "unknown", "empty" }) {
        EXPECT_FALSE(resources.getSharedImageForKey(key, shared)) << key;
        EXPECT_FALSE(shared.isNull()) << key;
    }
    EXPECT_FALSE(resources.getSharedImage(7, shared));
}

TEST_F(ResourcesPlainAssets, MakesDrawablesFromSvgAndPictures)
{
    const auto icon = resources.getDrawableForKey("iconrescan");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->getDrawableBounds().isEmpty());
    EXPECT_NE(resources.getDrawableForKey("BrantorVX252x"), nullptr);
}

TEST_F(ResourcesPlainAssets, EveryCallerGetsADrawingOfItsOwn)
{
    // Callers recolour their drawings (an empty pedal's hover): no change may reach the next one.
    const auto drawn = [](const juce::Drawable& drawable) {
        // Rendering onto a clear canvas of fixed size lets two separate drawables be compared
        // pixel by pixel.
        juce::Image image(juce::Image::ARGB, 24, 24, true);
        juce::Graphics g(image);
        drawable.drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return image;
    };
    const auto first = resources.getDrawableForKey("iconrescan");
    ASSERT_NE(first, nullptr);
    // Must be rendered before the colour is replaced, because that changes the drawable in place.
    const juce::Image before = drawn(*first);
    // Fatal, since replaceColour returns false when it finds nothing to change, and the comparison
    // below would then prove nothing.
    ASSERT_TRUE(first->replaceColour(juce::Colour(0xffff0000), juce::Colours::blue));

    const auto second = resources.getDrawableForKey("iconrescan");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second.get(), first.get());
    const juce::Image after = drawn(*second);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(after.getPixelAt(x, y), before.getPixelAt(x, y)) << x << "," << y;
}

TEST_F(ResourcesPlainAssets, LegendNamesOfOtherTokenCountsAreRegisteredNowhere)
{
    // Together with the failed key lookups above, this shows that such names are reachable neither
    // as legends nor as plain pictures.
    EXPECT_TRUE(resources.legend().entries().empty());
    ASSERT_NE(resources.getFilmstripForKnob("chicken"), nullptr);
    // The value is the table index of knobstrip_chicken_strip_png, and its key is just the middle
    // token.
    EXPECT_EQ(*resources.getFilmstripForKnob("chicken"), 6);
    EXPECT_EQ(resources.getFilmstripForKnob("chicken_strip"), nullptr);
}

class ResourcesSizeClasses : public ::testing::Test {
protected:
    // The splash screen deliberately splits the barrel rows, and the skirted set skips frame 01,
    // so neither table indices nor frame numbers are contiguous here.
    FixtureTable fixture = names_only({
        "knob_barrel_s_00_2x_png", // 0
        "knob_barrel_s_01_2x_png", // 1
        "splashscreen_png", // 2
        "knob_barrel_s_02_2x_png", // 3
        "knob_skirted_front_m_00_2x_png", // 4
        "knob_skirted_front_m_02_2x_png", // 5
        "legend_numbers_m_png", // 6: density 1
        "legend_numbers_m_2x_png", // 7
        "legend_dotwhite_s_2x_png", // 8
    });
    const Resources resources { fixture.table() };
    // Declared after the registry, so it starts once construction is done and holds what the
    // lookups log.
    LogCapture log;
};

TEST_F(ResourcesSizeClasses, KnobFramesStayInTableOrderUnderTheirStyle)
{
    const auto* barrel = resources.knob().asset("barrel", SizeClass::small, 2);
    ASSERT_NE(barrel, nullptr);
    // These are table indices, not frame numbers: frame 02 stands in row 3 because row 2 is the
    // splash screen.
    EXPECT_EQ(*barrel, (std::vector<int> { 0, 1, 3 }));
    // A style may contain an underscore itself; all the text between the knob prefix and the size
    // token belongs to it.
    const auto* skirtedFront = resources.knob().asset("skirted_front", SizeClass::medium, 2);
    ASSERT_NE(skirtedFront, nullptr);
    EXPECT_EQ(*skirtedFront, (std::vector<int> { 4, 5 }));
    EXPECT_EQ(log.text(), "");
}

TEST_F(ResourcesSizeClasses, MissingSizeClassLogsAnErrorAndFindsNothing)
{
    // The log shows the size class as a number: 1 for medium here, 0 for small on the next line.
    EXPECT_EQ(resources.knob().asset("barrel", SizeClass::medium, 2), nullptr);
    EXPECT_EQ(resources.legend().asset("nothing", SizeClass::small, 2), nullptr);
    EXPECT_EQ(log.text(),
        "error no assets for requested key barrel 1 @2x\n"
        "error no assets for requested key nothing 0 @2x\n");
}

TEST_F(ResourcesSizeClasses, MissingDensitySubstitutesTheNearestWithAWarning)
{
    // The name without a density token counts as density 1, so this is an exact match and stays
    // silent.
    const int* exact = resources.legend().asset("numbers", SizeClass::medium, 1);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(*exact, 6);
    EXPECT_EQ(log.text(), "");

    // Densities 1 and 2 exist. For 3 the nearest is 2, which is row 7, and the caller still gets a
    // usable index along with the warning.
    const int* substitute = resources.legend().asset("numbers", SizeClass::medium, 3);
    ASSERT_NE(substitute, nullptr);
    EXPECT_EQ(*substitute, 7);
    EXPECT_EQ(log.text(), "warning don't have requested pixel density numbers 1 @3x, substituing\n");
}

TEST(EmbeddedResources, TheBuiltTableIsAccepted)
{
    const Resources resources;
    EXPECT_NE(resources.getImageDataForKey("BetecknaGSBold_ttf").first, nullptr);
}

TEST(EmbeddedResources, EveryKnobSetStandsTogetherInAscendingFrameOrder)
{
    const Resources resources;
    // The frame lists hold indices into the table, so the names have to come from the same one the
    // registry was built over.
    const auto names = qoru::vael::ui::ResourceTable::embedded().names;
    for (const auto& [style, sizes] : resources.knob().entries())
        for (const auto& [size, densities] : sizes)
            for (const auto& [density, frames] : densities) {
                SCOPED_TRACE(style);
                int previousFrame = -1;
                for (std::size_t i = 0; i < frames.size(); ++i) {
                    if (i > 0) {
                        // Stricter than the registry itself, which accepts a split set: the rows
                        // 0, 1, 3 of the barrel fixture would fail here.
                        EXPECT_EQ(frames[i], frames[i - 1] + 1);
                    }
                    const int frame
                        = qoru::vael::ui::AssetName::parse(names[static_cast<std::size_t>(frames[i])]).frame;
                    // Frame numbers may have gaps but must rise strictly: 00, 02 passes, while 02,
                    // 02 fails. Starting from -1 lets a set begin with frame 0.
                    EXPECT_GT(frame, previousFrame);
                    previousFrame = frame;
                }
            }
}

} // namespace
