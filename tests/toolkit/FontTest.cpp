// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's fonts resolve to installed faces, with the heights and kerning their callers expect.
#include "toolkit/font/Font.h"
#include "toolkit/font/FittedText.h"
#include "toolkit/font/SystemFont.h"
#include "toolkit/style/Global.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using qoru::vael::ui::Font;
using qoru::vael::ui::installed_faces;
using qoru::vael::ui::InstalledFace;

// The face the framework actually draws a font with.
juce::String drawn_family(const juce::Font& font)
{
    return font.getTypefacePtr()->getName();
}

juce::String drawn_style(const juce::Font& font)
{
    return font.getTypefacePtr()->getStyle();
}

// Reading the names back from the drawn face matters because a font can carry a family name that
// is not installed and still be drawn, with a substitute. The list of installed names and the
// drawn face are therefore checked separately.
TEST(Fonts, DesktopFamilyAndItsStylesAreInstalledFaces)
{
    const auto family = Font::defaultFontFamily();
    // The test stops here when the family is missing, since the styles and faces checked below
    // would then belong to something else.
    ASSERT_TRUE(juce::Font::findAllTypefaceNames().contains(family)) << family;
    const auto styles = juce::Font::findAllTypefaceStyles(family);
    EXPECT_TRUE(styles.contains(Font::defaultFontStyle())) << Font::defaultFontStyle();
    EXPECT_TRUE(styles.contains(Font::heavyFontStyle())) << Font::heavyFontStyle();
    EXPECT_NE(Font::defaultFontStyle(), Font::heavyFontStyle());

    EXPECT_EQ(drawn_family(Font::defaultFont(14.0f)), family);
    EXPECT_EQ(drawn_style(Font::defaultFont(14.0f)), Font::defaultFontStyle());
    EXPECT_EQ(drawn_family(Font::heavyFont(14.0f)), family);
    EXPECT_EQ(drawn_style(Font::heavyFont(14.0f)), Font::heavyFontStyle());
}

TEST(Fonts, HeavyIsTheHeaviestUprightFaceOfTheDesktopFamily)
{
    auto faces = installed_faces(Font::defaultFontFamily());
    // Slanted faces go first, so that an italic as heavy as the heaviest upright face, or heavier,
    // cannot set the expected weight.
    std::erase_if(faces, [](const InstalledFace& face) { return !face.upright; });
    ASSERT_FALSE(faces.empty());
    // The iterator is dereferenced at once, which is valid only because the list was just found
    // not to be empty.
    const auto heaviest
        = std::max_element(faces.begin(), faces.end(), [](const InstalledFace& a, const InstalledFace& b) {
              return a.weight < b.weight;
          })->weight;
    // A face can go by several style names, so the heavy style is looked up among all the names of
    // each face.
    const auto heavy = std::find_if(faces.begin(), faces.end(),
        [](const InstalledFace& face) { return face.styles.contains(Font::heavyFontStyle()); });
    ASSERT_NE(heavy, faces.end());
    // Weights are compared rather than faces, so two upright faces that tie for the heaviest are
    // both accepted.
    EXPECT_EQ(heavy->weight, heaviest);
    // In a family with nothing above regular, the regular face would itself be the heaviest and
    // pass the check above; this line rules that out.
    EXPECT_GT(heavy->weight, InstalledFace::regular_weight);
}

TEST(Fonts, OtherMakersTitlesUseTheInstalledBoldNeoGrotesque)
{
    // A missing font package shows here as the fallback family.
    EXPECT_EQ(
        Font::nonTalsenPedalFontFamily(), qoru::vael::ui::spec::global::font::non_talsen_pedal_family_macos);
    EXPECT_EQ(Font::nonTalsenPedalFontStyle(), "Bold");
    EXPECT_EQ(Font::nonTalsenAmpFontStyle(), "Bold");
    EXPECT_EQ(drawn_family(Font::nonTalsenPedalFont(12.0f)), Font::nonTalsenPedalFontFamily());
    EXPECT_EQ(drawn_style(Font::nonTalsenPedalFont(12.0f)), "Bold");
}

TEST(Fonts, BrandFontIsTheEmbeddedFaceMadeOnce)
{
    const auto small = Font::brandFont(10.0f);
    const auto large = Font::brandFont(36.0f);
    EXPECT_EQ(drawn_family(small), "BetecknaGS");
    // The pointers are compared, not the names: both sizes must share one typeface object, where a
    // second copy of the face would have the same name.
    EXPECT_EQ(small.getTypefacePtr().get(), large.getTypefacePtr().get());
    EXPECT_GT(small.getStringWidthFloat("AMP & FX"), 0.0f);
}

// One row of the table below: a font function with the kerning it must give at whatever size it is
// asked for. The name becomes the end of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct Constructor {
    const char* name;
    std::function<juce::Font(float)> make;
    // A share of the font's height, not a distance: 0.025 on a height of 14 adds 0.35 to each
    // character's advance.
    float kerning;
};

class FontConstructor : public testing::TestWithParam<Constructor> { };

TEST_P(FontConstructor, SizeIsThePointHeightAndKerningIsFixed)
{
    for (const float size : { 10.0f, 14.0f, 36.0f }) {
        const auto font = GetParam().make(size);
        // The framework's own height and the height in points differ by a factor that belongs to
        // the face, so the size passes through a conversion and is compared with a small
        // tolerance.
        EXPECT_NEAR(font.getHeightInPoints(), size, 1e-3f) << size;
        EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), GetParam().kerning) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontConstructor,
    testing::Values(Constructor { "defaultFont", Font::defaultFont, 0.025f },
        Constructor { "heavyFont", Font::heavyFont, 0.0f },
        Constructor { "nonTalsenPedalFont", Font::nonTalsenPedalFont, 0.025f },
        Constructor { "nonTalsenAmpFont", Font::nonTalsenAmpFont, 0.025f },
        Constructor { "brandFont", Font::brandFont, 0.0f },
        Constructor { "talsenPedalFont", Font::talsenPedalFont, 0.0f }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Fonts, AliasesReturnEqualFonts)
{
    for (const float size : { 9.0f, 12.0f, 15.0f, 25.0f }) {
        // Fonts compare by value (family, style, height, kerning and the like), so the two
        // functions need not return the same object.
        EXPECT_EQ(Font::nonTalsenAmpFont(size), Font::nonTalsenPedalFont(size)) << size;
        EXPECT_EQ(Font::talsenPedalFont(size), Font::brandFont(size)) << size;
    }
}

TEST(Fonts, PixelHeightIsThePointHeight)
{
    for (const float size : { 0.0f, 11.0f, 13.5f, 130.0f })
        EXPECT_EQ(qoru::vael::ui::font_pixel_height(size), size);
}

// Text too wide for its box is set smaller evenly, to fit; text that fits keeps its font; the
// smallest allowed size is never passed. A label fitted so draws at its full width.
TEST(Fonts, FittedTextIsSetSmallerEvenlyNeverSqueezed)
{
    // Extra kerning widens the text too, so a fit that measured the letters alone would come out
    // too wide here.
    const auto font = Font::brandFont(36.0f).withExtraKerningFactor(0.125f);
    const juce::String text = "BRIGHTWATER COUNTRY";
    const float natural = font.getStringWidthFloat(text);
    EXPECT_EQ(qoru::vael::ui::fitted_font(font, text, natural + 1.0f), font);
    for (const float share : { 0.9f, 0.7f }) {
        const auto fitted = qoru::vael::ui::fitted_font(font, text, natural * share);
        EXPECT_LE(fitted.getStringWidthFloat(text), natural * share) << share;
        // The lower bound catches a font shrunk too far: at a share of 0.7 the fitted width must
        // lie above 0.665 and at most at 0.7 of the natural width.
        EXPECT_GT(fitted.getStringWidthFloat(text), natural * share * 0.95f)
            << share << ": no more than needed";
        EXPECT_FLOAT_EQ(fitted.getExtraKerningFactor(), font.getExtraKerningFactor());
    }
    // The last argument is the smallest share of the height allowed. Fitting into a fifth of the
    // width would need far less than half the height, so the limit wins and the text stays wider
    // than its box.
    EXPECT_FLOAT_EQ(
        qoru::vael::ui::fitted_font(font, text, natural * 0.2f, 0.5f).getHeight(), font.getHeight() * 0.5f);

    juce::Label label;
    label.setBorderSize({ 0, 5, 0, 5 });
    label.setSize(310, 40);
    label.setText(text, juce::dontSendNotification);
    qoru::vael::ui::fit_label(label, font);
    // The label is 310 wide and its border takes 5 on each side, which leaves 300 for the text.
    EXPECT_LE(label.getFont().getStringWidthFloat(text), 300.0f);
    // A minimum scale of 1 stops the label from squeezing the glyphs sideways when it draws, so
    // the smaller font alone has to make the text fit.
    EXPECT_EQ(label.getMinimumHorizontalScale(), 1.0f);
}

} // namespace
