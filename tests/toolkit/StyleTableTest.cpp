// SPDX-License-Identifier: GPL-3.0-or-later
// The style tables' computed entries: knob sizes, module fonts, category names, derived colours,
// web pages and the embedded legal texts. Every table header is included, so each compiles alone.
#include "toolkit/font/Font.h"
#include "toolkit/style/About.h"
#include "toolkit/style/Clear.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/DetailView.h"
#include "toolkit/style/Global.h"
#include "toolkit/style/Header.h"
#include "toolkit/style/Info.h"
#include "toolkit/style/Knob.h"
#include "toolkit/style/Legal.h"
#include "toolkit/style/Names.h"
#include "toolkit/style/Nav.h"
#include "toolkit/style/NoAmp.h"
#include "toolkit/style/NoEffect.h"
#include "toolkit/style/Overwrite.h"
#include "toolkit/style/PresetList.h"
#include "toolkit/style/PresetName.h"
#include "toolkit/style/SaveAs.h"
#include "toolkit/style/Settings.h"
#include "toolkit/style/SignalChain.h"
#include "toolkit/style/Swap.h"
#include "toolkit/style/WebPage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace ui = qoru::vael::ui;
namespace spec = qoru::vael::ui::spec;
using ui::Font;
using ui::SizeClass;

// A value besides the three sizes used in the tables, to reach the fallback of each lookup. The
// fallbacks differ: the knob measures are those of the large size, while the title font is 12
// points, where large has 15 or 14.
const SizeClass kOutOfRange = static_cast<SizeClass>(7);

struct KnobCase {
    const char* name;
    SizeClass size;
    // The size of the knob, which is also the width of the bounds; the label adds height below it
    // and no width.
    float knob;
    juce::Rectangle<float> bounds;
    float label;
};

class KnobSize : public testing::TestWithParam<KnobCase> { };

TEST_P(KnobSize, KnobAndLabelFillTheBounds)
{
    const auto& c = GetParam();
    EXPECT_EQ(spec::knob::knob_size_in_points(c.size), c.knob);
    EXPECT_EQ(spec::knob::knob_bounds_in_points(c.size), c.bounds);
    EXPECT_EQ(spec::knob::knob_label_height_in_points(c.size), c.label);
    // The rule that ties the three functions together: 72 + 24 = 96, 96 + 24 = 120 and 130 + 26 =
    // 156. These are whole numbers that a float holds exactly, so comparing without a tolerance is
    // sound. Changing one of the tables means changing its partner as well.
    EXPECT_EQ(spec::knob::knob_size_in_points(c.size) + spec::knob::knob_label_height_in_points(c.size),
        spec::knob::knob_bounds_in_points(c.size).getHeight());
}

INSTANTIATE_TEST_SUITE_P(StyleTables, KnobSize,
    testing::Values(KnobCase { "small", SizeClass::small, 72.0f, { 0.0f, 0.0f, 72.0f, 96.0f }, 24.0f },
        KnobCase { "medium", SizeClass::medium, 96.0f, { 0.0f, 0.0f, 96.0f, 120.0f }, 24.0f },
        KnobCase { "large", SizeClass::large, 130.0f, { 0.0f, 0.0f, 130.0f, 156.0f }, 26.0f },
        KnobCase { "out_of_range", kOutOfRange, 130.0f, { 0.0f, 0.0f, 130.0f, 156.0f }, 26.0f }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StyleTables, LayoutBoundsByMaker)
{
    // The rectangles are x, y, width, height. The two differ in size but share the vertical centre
    // line x = 160: 40 + 240 / 2 and 28 + 264 / 2.
    EXPECT_EQ(spec::knob::layout_bounds(true), juce::Rectangle<int>(40, 18, 240, 216));
    EXPECT_EQ(spec::knob::layout_bounds(false), juce::Rectangle<int>(28, 14, 264, 238));
}

TEST(StyleTables, SilkscreenFontByMaker)
{
    // The kerning factor is a fraction of the font height, so 0.04 at 25 points spreads the
    // letters by one point. The other font gets no extra spacing.
    EXPECT_EQ(spec::knob::pedal_silkscreen_font(true), Font::brandFont(25.0f).withExtraKerningFactor(0.04f));
    EXPECT_EQ(spec::knob::pedal_silkscreen_font(false), Font::defaultFont(25.0f));
}

// Names the expected font in the table, so that a case stays plain data and the test body builds
// the font from it.
enum class Face { brand, other };

struct TitleCase {
    const char* name;
    SizeClass size;
    bool isTalsen;
    bool isAmp;
    Face face;
    float points;
};

class PedalTitleFont : public testing::TestWithParam<TitleCase> { };

TEST_P(PedalTitleFont, FaceAndSize)
{
    const auto& c = GetParam();
    // The expected font is built through the same factories as the real one, so the test pins down
    // the choice of face and size and not how a face is made.
    const auto expected
        = c.face == Face::brand ? Font::brandFont(c.points) : Font::nonTalsenPedalFont(c.points);
    EXPECT_EQ(spec::knob::pedal_title_font(c.size, c.isTalsen, c.isAmp), expected);
}

// All sixteen combinations of four sizes and two flags. The brand face appears just where
// `isTalsen` is set and `isAmp` is not. When `isTalsen` is false, `isAmp` makes no difference:
// small is 11 points either way. When it is true, `isAmp` changes the face and, at the small size,
// the points too, 10 against 13.
INSTANTIATE_TEST_SUITE_P(StyleTables, PedalTitleFont,
    testing::Values(TitleCase { "small_talsen_amp", SizeClass::small, true, true, Face::other, 10.0f },
        TitleCase { "small_other_amp", SizeClass::small, false, true, Face::other, 11.0f },
        TitleCase { "small_talsen_pedal", SizeClass::small, true, false, Face::brand, 13.0f },
        TitleCase { "small_other_pedal", SizeClass::small, false, false, Face::other, 11.0f },
        TitleCase { "medium_talsen_amp", SizeClass::medium, true, true, Face::other, 14.0f },
        TitleCase { "medium_other_amp", SizeClass::medium, false, true, Face::other, 12.0f },
        TitleCase { "medium_talsen_pedal", SizeClass::medium, true, false, Face::brand, 14.0f },
        TitleCase { "medium_other_pedal", SizeClass::medium, false, false, Face::other, 12.0f },
        TitleCase { "large_talsen_amp", SizeClass::large, true, true, Face::other, 15.0f },
        TitleCase { "large_other_amp", SizeClass::large, false, true, Face::other, 14.0f },
        TitleCase { "large_talsen_pedal", SizeClass::large, true, false, Face::brand, 15.0f },
        TitleCase { "large_other_pedal", SizeClass::large, false, false, Face::other, 14.0f },
        TitleCase { "out_of_range_talsen_amp", kOutOfRange, true, true, Face::other, 12.0f },
        TitleCase { "out_of_range_other_amp", kOutOfRange, false, true, Face::other, 12.0f },
        TitleCase { "out_of_range_talsen_pedal", kOutOfRange, true, false, Face::brand, 12.0f },
        TitleCase { "out_of_range_other_pedal", kOutOfRange, false, false, Face::other, 12.0f }),
    [](const auto& p) { return std::string(p.param.name); });

struct CategoryCase {
    // Kept apart from `category` because it forms the test name, which cannot be empty and must be
    // unique, while one of the categories is the empty string.
    const char* name;
    const char* category;
    const char* shown;
};

class CategoryName : public testing::TestWithParam<CategoryCase> { };

TEST_P(CategoryName, Shown)
{
    EXPECT_EQ(spec::names::category_display_name(GetParam().category), GetParam().shown);
}

// Two categories are translated, and the match is on the whole word and its case: "Mod", "mods"
// and "sto" come back unchanged, as does the empty string. So a category that is unknown to the
// table is shown under its own name.
INSTANTIATE_TEST_SUITE_P(StyleTables, CategoryName,
    testing::Values(CategoryCase { "mod", "mod", "modulation" },
        CategoryCase { "stomp", "stomp", "stompbox" }, CategoryCase { "other_unchanged", "delay", "delay" },
        CategoryCase { "capital_unchanged", "Mod", "Mod" },
        CategoryCase { "longer_unchanged", "mods", "mods" },
        CategoryCase { "prefix_unchanged", "sto", "sto" }, CategoryCase { "empty", "", "" }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StyleTables, DerivedColoursCopyTheirSource)
{
    // Compared with the source entry and not with a colour value: a new global colour needs no
    // edit here as long as the derived entries follow it.
    EXPECT_EQ(spec::header::audition_button_background_color, spec::global::green_button_color);
    EXPECT_EQ(spec::nav::background_color, spec::global::list_background_color);
    EXPECT_EQ(spec::nav::indicator_disconnected_color, spec::global::unselected_font_color);
    EXPECT_EQ(spec::preset_list::background_color, spec::global::list_background_color);
    EXPECT_EQ(spec::no_amp::rescan_button_background_color, spec::global::green_button_color);
    EXPECT_EQ(spec::no_effect::add_button_background_color, spec::global::green_button_color);
    EXPECT_EQ(spec::settings::prompt_message_color, spec::global::dialog_message_text_color);

    const auto overlay = spec::signal_chain::bypass_pedal::overlay_color;
    EXPECT_EQ(overlay.getRed(), 0x15);
    EXPECT_EQ(overlay.getGreen(), 0x19);
    EXPECT_EQ(overlay.getBlue(), 0x1b);
    // JUCE stores alpha in 8 bits. 0.7 x 255 is 178.5, so the stored value is 178 or 179, each
    // half a step away, and half a step is the tolerance.
    EXPECT_NEAR(overlay.getFloatAlpha(), 0.7f, 0.5f / 255.0f);
}

TEST(StyleTables, WebPageJoinsTheConfiguredSite)
{
    // toString(false) leaves out query parameters, so site and path alone are compared. The site
    // is passed without a trailing slash, and the join supplies the one between them.
    EXPECT_EQ(spec::no_amp::help_link_url.on("https://example.test").toString(false),
        "https://example.test/VaelSupport");
    // The port belongs to the site and has to survive the join.
    EXPECT_EQ(spec::settings::privacy_url.on("https://example.test:8443").toString(false),
        "https://example.test:8443/pages/privacy");
    // With no further path the result still ends in a slash, although the site was given without
    // one.
    EXPECT_EQ(spec::settings::register_url.on("https://register.example.test").toString(false),
        "https://register.example.test/");
}

// Opened in binary mode so that line ends are not translated on any platform, which a comparison
// byte for byte needs. A file that cannot be opened gives an empty string and no error, so callers
// have to check for that.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StyleTables, LegalTextsAreTheDataFilesByteForByte)
{
    const auto eula = read_file(VAEL_LEGAL_DIR "/eula.txt");
    const auto licensing = read_file(VAEL_LEGAL_DIR "/licensing.txt");
    // ASSERT stops the test here, so a missing file is reported as such and not as a long text
    // difference below.
    ASSERT_FALSE(eula.empty());
    ASSERT_FALSE(licensing.empty());
    EXPECT_EQ(spec::legal::eula, eula);
    EXPECT_EQ(spec::legal::licensing, licensing);
}

} // namespace
