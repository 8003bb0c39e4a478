// SPDX-License-Identifier: GPL-3.0-or-later
// The free heavy geometric faces that could stand in for the brand typeface, measured on the
// texts the editor sets in the brand face, each in the box it gets, and drawn side by side onto one
// sheet in the build tree (gallery/fonts_brand_candidates.png) with the count of texts each face
// would have to set smaller. Faces not installed on this machine are left out of the sheet.
#include "toolkit/font/Font.h"
#include "toolkit/style/Global.h"

#include "PaintedImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace spec = qoru::vael::ui::spec;

struct Candidate {
    const char* name;
    const char* file;
};

// Debian's packages: fonts-league-spartan, fonts-texgyre, fonts-urw-base35, fonts-beteckna,
// fonts-manrope.
const Candidate candidates[] = {
    { "League Spartan Bold", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf" },
    { "League Spartan SemiBold", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-SemiBold.otf" },
    { "TeX Gyre Adventor Bold", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-bold.otf" },
    { "URW Gothic Demi", "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf" },
    { "Beteckna GS Bold", "/usr/share/fonts/truetype/beteckna/BetecknaGS-Bold.ttf" },
    { "Manrope ExtraBold", "/usr/share/fonts/truetype/manrope/Manrope-ExtraBold.ttf" },
};

// One use of the brand face: its size and extra kerning, the width of its box in points and the
// texts it is given there.
struct Use {
    std::string where;
    float size;
    float kerning;
    float box;
    std::vector<juce::String> texts;
};

std::vector<juce::String> unit_names(bool amps, bool upper, bool generic)
{
    std::ifstream in(VAEL_CATALOGUE_FILE);
    const auto catalogue = nlohmann::json::parse(in);
    std::vector<juce::String> names;
    for (const auto& unit : catalogue["units"]) {
        if (!unit.contains("design") || !unit.contains("lists"))
            continue;
        const auto& lists = unit["lists"];
        if (!lists.contains("brantor-vx") && !lists.contains("dravik-vx"))
            continue;
        const auto& design = unit["design"];
        if ((design.value("kind", "") == "amp") != amps)
            continue;
        if (generic && design.value("banner", "") != "name")
            continue;
        const juce::String name(unit["displayName"].get<std::string>());
        names.push_back(upper ? name.toUpperCase() : name);
    }
    return names;
}

std::vector<Use> uses()
{
    auto everyName = unit_names(true, true, false);
    const auto effects = unit_names(false, true, false);
    everyName.insert(everyName.end(), effects.begin(), effects.end());
    return {
        { "detail title: 36, kerning 0.125, half the smallest detail view (426)", 36.0f, 0.125f, 426.0f,
            everyName },
        { "pedal banner: 25, kerning 0.04, the banner (228)", 25.0f, 0.04f, 228.0f,
            unit_names(false, true, true) },
        { "dialog title: 20, the dialog less its margins (372)", 20.0f, 0.0f, 372.0f,
            { "SAVE AS", "RENAME PRESET", "UNSAVED CHANGES", "CLEAR PRESET", "NEW PRESET", "CHANGE EFFECT",
                "Restore Successful!", "Backup Successful!", "Delete Successful!", "Connected",
                "Disconnected", "Tuner is active!", "No Device Found", "Firmware Update Required" } },
        { "busy dialog: 20, the 240 dialog less its margins (208)", 20.0f, 0.0f, 208.0f,
            { "Connecting...", "Syncing...", "Saving...", "Updating firmware", "Restore in Progress",
                "Backup in Progress", "Delete in Progress" } },
        { "badge: 12, its box (44, 33, 53) less the border and room", 12.0f, 0.0f, 36.0f, { "PRE FX" } },
        { "badge AMP", 12.0f, 0.0f, 25.0f, { "AMP" } },
        { "badge POST FX", 12.0f, 0.0f, 45.0f, { "POST FX" } },
        { "empty slot: 18.3 (130 high), the strip pedal less its outline (68)", 130.0f * 10.0f / 71.0f, 0.0f,
            68.0f, { "STOMP", "MOD", "DELAY", "REVERB", "EQ" } },
        { "green button: 14, kerning 0.1, a 135 button less its icon (85)", 14.0f, 0.1f, 85.0f,
            { "Rescan", "Connect Amp", "Update", "Audition" } },
        { "screen titles: 28, the empty screens (560)", 28.0f, 0.0f, 560.0f,
            { "No Device Connected.", "Signal Chain", "No Backups Yet" } },
    };
}

// The faces' capitals are of different heights at one point size. The style tables were sized
// for a face whose capitals stand 0.7 of the point size high, so each candidate is compared at the
// size that gives it capitals of that height: a face that only looks narrow because it is small
// gains nothing.
constexpr float capital_height = 0.7f;

float capitals_of(const juce::Typeface::Ptr& face)
{
    constexpr float points = 1000.0f;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(juce::Font(face).withPointHeight(points), "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return outline.getBounds().getHeight() / points;
}

juce::Font sized(const juce::Typeface::Ptr& face, float size, float kerning)
{
    return juce::Font(face)
        .withPointHeight(size * capital_height / capitals_of(face))
        .withExtraKerningFactor(kerning);
}

struct Measure {
    int reductions = 0;
    float worst = 1.0f;
    float capitals = 0.0f;
};

Measure measure(const juce::Typeface::Ptr& face, const std::vector<Use>& all)
{
    Measure m;
    m.capitals = capitals_of(face);
    for (const auto& use : all)
        for (const auto& text : use.texts) {
            const auto font = sized(face, use.size, use.kerning);
            const float width = font.getStringWidthFloat(text);
            if (width > use.box) {
                ++m.reductions;
                m.worst = std::min(m.worst, use.box / width);
            }
        }
    return m;
}

TEST(BrandFaces, SheetOfTheCandidatesOnTheEditorsTexts)
{
    const auto all = uses();
    struct Loaded {
        const Candidate* candidate;
        juce::Typeface::Ptr face;
        Measure result;
    };
    std::vector<Loaded> loaded;
    for (const auto& candidate : candidates) {
        juce::MemoryBlock data;
        if (!juce::File(candidate.file).loadFileAsData(data))
            continue;
        auto face = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
        if (face == nullptr)
            continue;
        loaded.push_back({ &candidate, face, measure(face, all) });
    }
    ASSERT_FALSE(loaded.empty());

    constexpr int column = 470;
    constexpr int line = 22;
    int rows = 4;
    for (const auto& use : all)
        rows += 2 + static_cast<int>(use.texts.size());
    juce::Image sheet(juce::Image::ARGB, column * static_cast<int>(loaded.size()), rows * line, true,
        juce::SoftwareImageType());
    juce::Graphics g(sheet);
    g.fillAll(spec::global::background_color);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const auto& [candidate, face, result] = loaded[i];
        const float x = static_cast<float>(column * static_cast<int>(i)) + 10.0f;
        float y = 8.0f;
        g.setColour(juce::Colours::white);
        g.setFont(sized(face, 20.0f, 0.0f));
        g.drawText(candidate->name, juce::Rectangle<float>(x, y, column - 20.0f, 26.0f),
            juce::Justification::centredLeft);
        y += 28.0f;
        g.setFont(qoru::vael::ui::Font::defaultFont(12.0f));
        g.setColour(result.reductions == 0 ? juce::Colour(0xff3cc070) : juce::Colour(0xffe0a040));
        g.drawText(juce::String(result.reductions) + " texts set smaller, the most to "
                + juce::String(juce::roundToInt(result.worst * 100.0f)) + " %",
            juce::Rectangle<float>(x, y, column - 20.0f, 16.0f), juce::Justification::centredLeft);
        y += 22.0f;
        for (const auto& use : all) {
            g.setColour(juce::Colour(0xff8d8e8f));
            g.setFont(qoru::vael::ui::Font::defaultFont(11.0f));
            g.drawText(use.where, juce::Rectangle<float>(x, y, column - 20.0f, 14.0f),
                juce::Justification::centredLeft);
            y += 16.0f;
            // Shown at a third of their size beside a bar of their box, except the small ones.
            const float shown = use.size > 20.0f ? 1.0f / 3.0f : 1.0f;
            for (const auto& text : use.texts) {
                const auto font = sized(face, use.size * shown, use.kerning);
                const float width = font.getStringWidthFloat(text);
                const bool fits = width <= use.box * shown;
                g.setColour(juce::Colour(0x30ffffff));
                g.fillRect(x, y + line - 4.0f, use.box * shown, 2.0f);
                g.setColour(fits ? juce::Colours::white : juce::Colour(0xffff6050));
                g.setFont(font);
                g.drawSingleLineText(text, static_cast<int>(x), static_cast<int>(y + line - 6.0f));
                y += line;
            }
            y += 8.0f;
        }
        std::printf("%-26s %3d texts set smaller, the most to %3d %%, capitals %.2f of the point size\n",
            candidate->name, result.reductions, juce::roundToInt(result.worst * 100.0f),
            static_cast<double>(result.capitals));
    }
    EXPECT_TRUE(qoru::vael::ui::testing::write_png(
        sheet, juce::File(VAEL_GALLERY_DIR).getChildFile("fonts_brand_candidates.png")));
}

} // namespace
