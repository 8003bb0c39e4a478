// SPDX-License-Identifier: GPL-3.0-or-later
// The module, lamp, footswitch and application pictures as the picture generator wrote them, read
// back from its list and checked against the module layout file that places knobs, lamps,
// footswitches and banners on them; and the hand-written icons.
#include "PngFile.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using qoru::vael::pictures::PngFile;

constexpr int density = 2;
// The most knobs an amplifier of the editor's families shows: their unit lists name at most six
// controls.
constexpr int most_knobs = 6;

// The effect detail view shows the cables at their own size scaled with the pedal, with their top
// edge 567 pixels down the case picture and their plug ends just inside its sides.
constexpr int cable_width = 528;
constexpr int cable_height = 94;
constexpr int cable_top_on_case = 567;

nlohmann::json read_json(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The pictures of the list by key: the file name without ".png".
class Pictures {
public:
    Pictures()
    {
        std::ifstream in(VAEL_PICTURE_LIST);
        for (std::string line; std::getline(in, line);) {
            const std::filesystem::path path(line);
            if (path.extension() == ".png")
                paths_[path.stem().string()] = path;
        }
    }

    bool has(const std::string& key) const { return paths_.contains(key); }

    juce::Image image(const std::string& key) const
    {
        const auto found = paths_.find(key);
        return found == paths_.end() ? juce::Image() : PngFile::read(found->second);
    }

private:
    std::map<std::string, std::filesystem::path> paths_;
};

int knob_side_points(const std::string& size)
{
    const auto sizes = read_json(std::filesystem::path(VAEL_STYLES_DIR) / "knobs.json")["sizes"];
    return sizes[size == "small" ? "s" : size == "large" ? "l" : "m"].get<int>();
}

struct Module {
    std::string where;
    nlohmann::json layout;
};

// Every module with a layout, in every family of the layout file.
std::vector<Module> modules()
{
    const auto file = read_json(VAEL_LAYOUT_FILE);
    std::vector<const nlohmann::json*> families { &file["modules"] };
    for (const auto& family : file["modules_override"])
        families.push_back(&family);
    std::vector<Module> result;
    for (const auto* family : families)
        for (const auto& [id, layout] : family->items())
            if (id != "family" && layout.is_object() && !layout.empty())
                result.push_back({ (*family)["family"].get<std::string>() + "/" + id, layout });
    return result;
}

bool fits(const juce::Rectangle<int>& inner, const juce::Image& picture)
{
    return picture.getBounds().contains(inner);
}

class ArtworkTest : public ::testing::Test {
protected:
    Pictures pictures;
};

TEST_F(ArtworkTest, EveryAmplifierFaceTheLayoutNamesHasItsThreePicturesAndRoomForTheKnobRow)
{
    int faces = 0;
    for (const auto& [where, layout] : modules()) {
        const std::string stem = layout["background"];
        if (!pictures.has("amp_" + stem + "_detail"))
            continue;
        ++faces;
        SCOPED_TRACE(where);
        const auto detail = pictures.image("amp_" + stem + "_detail");
        const auto chain = pictures.image("amp_" + stem + "_signal_chain");
        const auto thumbnail = pictures.image("amp_" + stem + "_thumbnail");
        ASSERT_TRUE(detail.isValid() && chain.isValid() && thumbnail.isValid());
        // The views scale both pictures by the detail picture: they must agree in size.
        EXPECT_EQ(chain.getBounds(), detail.getBounds());
        EXPECT_EQ(thumbnail.getWidth(), 88);
        EXPECT_EQ(thumbnail.getHeight(), 88);
        // Every knob the face can carry lies on the picture.
        const auto& knobs = layout["knobs"];
        const int side = knob_side_points(knobs.value("size", "small"));
        const int x = knobs.value("x", 0), y = knobs.value("y", 0), spacing = knobs.value("spacing", 0);
        const juce::Rectangle<int> row(x * density, y * density,
            (most_knobs * side + (most_knobs - 1) * spacing) * density, side * density);
        EXPECT_TRUE(fits(row, detail))
            << "knob row " << row.toString() << " on " << detail.getBounds().toString();
        // The control panel under the row is opaque: the knobs sit on the face, not in a hole.
        EXPECT_EQ(detail.getPixelAt(row.getCentreX(), row.getCentreY()).getAlpha(), 255);
    }
    EXPECT_GT(faces, 0);
}

TEST_F(ArtworkTest, EveryEffectCaseTheLayoutNamesHasItsPicturesAndPartsInPlace)
{
    int cases = 0;
    for (const auto& [where, layout] : modules()) {
        const std::string stem = layout["background"];
        if (pictures.has("amp_" + stem + "_detail"))
            continue;
        ++cases;
        SCOPED_TRACE(where);
        const auto detail = pictures.image(stem + "_detail");
        ASSERT_TRUE(detail.isValid()) << stem;
        // A coloured generic case has no thumbnail of its own: its module names an effect kind's,
        // or (the placeholder) none, and the swap list shows the empty pedal.
        const bool generic = stem.rfind("case_talsen_generic_", 0) == 0;
        const std::string thumbnailStem
            = layout.value("thumbnail", "").empty() ? stem : layout["thumbnail"].get<std::string>();
        if (thumbnailStem != stem || !generic) {
            const auto thumbnail = pictures.image(thumbnailStem + "_thumbnail");
            ASSERT_TRUE(thumbnail.isValid()) << thumbnailStem;
            EXPECT_EQ(thumbnail.getWidth(), 88);
            EXPECT_EQ(thumbnail.getHeight(), 88);
        }

        const auto placed = [](const nlohmann::json& at, const juce::Image& picture) {
            return juce::Rectangle<int>(at.value("x", 0) * density, at.value("y", 0) * density,
                picture.getWidth(), picture.getHeight());
        };
        if (const std::string lamp = layout["indicator"].value("type", ""); !lamp.empty()) {
            const auto off = pictures.image("indicator_" + lamp + "_off");
            const auto on = pictures.image("indicator_" + lamp + "_on");
            ASSERT_TRUE(off.isValid() && on.isValid()) << lamp;
            EXPECT_EQ(off.getBounds(), on.getBounds());
            EXPECT_TRUE(fits(placed(layout["indicator"], off), detail)) << "lamp off the case";
        }
        if (layout.contains("stomp")) {
            const auto stomp = pictures.image("stomp_" + layout["stomp"].value("type", "") + "_off");
            ASSERT_TRUE(stomp.isValid());
            EXPECT_TRUE(fits(placed(layout["stomp"], stomp), detail)) << "footswitch off the case";
        }
        if (layout.contains("banner")) {
            const auto& b = layout["banner"];
            const juce::Rectangle<int> banner(b.value("x", 0) * density, b.value("y", 0) * density,
                b.value("width", 0) * density, b.value("height", 0) * density);
            ASSERT_TRUE(fits(banner, detail));
            // The banner is left blank for the name: one even colour across its middle line.
            const auto middle = detail.getPixelAt(banner.getCentreX(), banner.getCentreY());
            for (int x = banner.getX() + 12; x < banner.getRight() - 12; x += 7)
                ASSERT_EQ(detail.getPixelAt(x, banner.getCentreY()), middle) << "at x " << x;
        }
    }
    EXPECT_GT(cases, 0);
}

// Every entry of the style tables is drawn, whether or not a module uses it yet.
TEST_F(ArtworkTest, EveryPictureTheStyleTablesNameIsDrawnAtItsSize)
{
    const std::filesystem::path styles(VAEL_STYLES_DIR);
    const auto cases = read_json(styles / "cases.json");
    const int caseW = cases["width"].get<int>() * density, caseH = cases["height"].get<int>() * density;
    std::vector<std::tuple<std::string, int, int>> expected;
    for (const auto& design : cases["designs"]) {
        expected.emplace_back(design["stem"].get<std::string>() + "_detail", caseW, caseH);
        expected.emplace_back(design["stem"].get<std::string>() + "_thumbnail", 88, 88);
    }
    for (const auto& colour : cases["colours"])
        expected.emplace_back(
            "case_talsen_generic_" + colour["colour"].get<std::string>() + "_detail", caseW, caseH);
    for (const auto& kind : cases["kinds"])
        expected.emplace_back(
            "case_talsen_generic_" + kind["kind"].get<std::string>() + "_thumbnail", 88, 88);
    const auto lamps = read_json(styles / "lamps.json");
    const int lamp = lamps["lampSize"].get<int>() * density;
    for (const auto& entry : lamps["lamps"])
        for (const char* state : { "_off", "_on" })
            expected.emplace_back("indicator_" + entry["type"].get<std::string>() + state, lamp, lamp);
    for (const auto& entry : lamps["stomps"])
        expected.emplace_back("stomp_" + entry["type"].get<std::string>() + "_off",
            lamps["stompWidth"].get<int>() * density, lamps["stompHeight"].get<int>() * density);
    const auto app = read_json(styles / "app.json");
    for (const auto& entry : app["amps"])
        expected.emplace_back(std::filesystem::path(entry["file"].get<std::string>()).stem().string(),
            entry["width"].get<int>(), entry["height"].get<int>());

    for (const auto& [key, width, height] : expected) {
        const auto picture = pictures.image(key);
        ASSERT_TRUE(picture.isValid()) << key;
        EXPECT_EQ(picture.getWidth(), width) << key;
        EXPECT_EQ(picture.getHeight(), height) << key;
    }
}

TEST_F(ArtworkTest, ApplicationPicturesAreThereAtTheSizesTheViewsShowThem)
{
    struct Minimum {
        const char* key;
        int width;
        int height;
    };
    // Shown at 2 pixels per point: the splash picture at 960 x 540 pixels, connect-USB at 515 x
    // 298 points, the empty backup list's cloud 60 points high, the swap icon at 24 points.
    const Minimum table[] = { { "splashscreen", 960, 540 }, { "vaellogo", 64, 64 },
        { "backup_icon_cloud", 60, 120 }, { "connect-usb", 1030, 596 }, { "firmware-updating", 64, 64 },
        { "firmware-info", 64, 64 }, { "pedal_cable_left", cable_width, cable_height },
        { "pedal_cable_right", cable_width, cable_height }, { "HeaderTexture", 8, 8 },
        { "FooterTexture", 8, 8 }, { "icon-swap@2x", 48, 48 } };
    for (const auto& [key, width, height] : table) {
        const auto picture = pictures.image(key);
        ASSERT_TRUE(picture.isValid()) << key;
        EXPECT_GE(picture.getWidth(), width) << key;
        EXPECT_GE(picture.getHeight(), height) << key;
    }
}

struct LensLight {
    float brightness = 0.0f;
    float saturation = 0.0f;
};

// The mean brightness and saturation of a lamp picture's lens: the disc inside its bezel.
LensLight lens_light(const juce::Image& lamp)
{
    const juce::Point<float> centre(lamp.getWidth() * 0.5f, lamp.getHeight() * 0.5f);
    const float radius = lamp.getWidth() * 0.25f;
    LensLight sum;
    int count = 0;
    for (int y = 0; y < lamp.getHeight(); ++y)
        for (int x = 0; x < lamp.getWidth(); ++x)
            if (centre.getDistanceFrom({ x + 0.5f, y + 0.5f }) < radius) {
                const auto pixel = lamp.getPixelAt(x, y);
                sum.brightness += pixel.getBrightness();
                sum.saturation += pixel.getSaturation();
                ++count;
            }
    return { sum.brightness / static_cast<float>(count), sum.saturation / static_cast<float>(count) };
}

// A lit lamp glows in its colour; an unlit one is dark. Pale glass reads as off beside a deep
// colour, so the lit lens must keep its colour as well as being bright.
TEST_F(ArtworkTest, EveryLampGlowsWhenOnAndIsDarkWhenOff)
{
    const auto lamps = read_json(std::filesystem::path(VAEL_STYLES_DIR) / "lamps.json");
    for (const auto& entry : lamps["lamps"]) {
        const auto type = entry["type"].get<std::string>();
        const auto off = pictures.image("indicator_" + type + "_off");
        const auto on = pictures.image("indicator_" + type + "_on");
        ASSERT_TRUE(off.isValid() && on.isValid()) << type;
        const LensLight lit = lens_light(on);
        const LensLight unlit = lens_light(off);
        EXPECT_GE(lit.brightness, 0.8f) << type;
        EXPECT_GE(lit.saturation, 0.6f) << type << ": the lit lens is pale";
        EXPECT_LE(unlit.brightness, 0.35f) << type << ": the unlit lens looks lit";
        EXPECT_GE(lit.brightness - unlit.brightness, 0.5f) << type;
    }
}

// A cable runs unbroken from the picture's outer edge to its plug at the pedal side, on a clear
// background, and the right one is the left one mirrored.
TEST_F(ArtworkTest, PedalCablesRunFromTheOuterEdgeToAPlugAtThePedalSide)
{
    const auto left = pictures.image("pedal_cable_left");
    const auto right = pictures.image("pedal_cable_right");
    ASSERT_TRUE(left.isValid() && right.isValid());
    for (const auto* cable : { &left, &right }) {
        EXPECT_EQ(cable->getWidth(), cable_width);
        EXPECT_EQ(cable->getHeight(), cable_height);
    }
    ASSERT_EQ(left.getBounds(), right.getBounds());
    const int w = left.getWidth(), h = left.getHeight();
    for (const auto& [x, y] : { std::pair { 0, 0 }, { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        EXPECT_EQ(left.getPixelAt(x, y).getAlpha(), 0) << "corner " << x << ", " << y;
    // Its outer end fades in from the picture's edge; from a quarter in it is solid to the plug.
    for (int x = 16; x < w; ++x) {
        int most = 0;
        for (int y = 0; y < h; ++y)
            most = std::max(most, static_cast<int>(left.getPixelAt(x, y).getAlpha()));
        ASSERT_GT(most, 0) << "the cable is broken at x " << x;
        if (x >= w / 4) {
            ASSERT_EQ(most, 255) << "the cable is not solid at x " << x;
        }
    }
    // The plug meets the jack on the picture's middle line, and it is wider than the cord.
    const auto solidRows = [&](int x) {
        int rows = 0;
        for (int y = 0; y < h; ++y)
            rows += left.getPixelAt(x, y).getAlpha() == 255 ? 1 : 0;
        return rows;
    };
    // (The renderer leaves a shape cut by the picture edge a hair short of opaque in the last column.)
    EXPECT_GE(left.getPixelAt(w - 1, h / 2).getAlpha(), 250);
    EXPECT_GT(solidRows(w - 80), solidRows(10) + 10);
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 5) {
            const auto a = left.getPixelAt(x, y), b = right.getPixelAt(w - 1 - x, y);
            ASSERT_LE(std::abs(a.getAlpha() - b.getAlpha()) + std::abs(a.getRed() - b.getRed()), 4)
                << "not mirrored at " << x << ", " << y;
        }
}

// Each case has a jack nut on both sides where the cables' plugs end, so they plug into it.
TEST_F(ArtworkTest, EveryCaseHasSideJacksWhereTheDetailViewsCablesEnd)
{
    std::set<std::string> stems;
    for (const auto& [where, layout] : modules())
        if (!pictures.has("amp_" + layout["background"].get<std::string>() + "_detail"))
            stems.insert(layout["background"].get<std::string>());
    ASSERT_FALSE(stems.empty());
    for (const auto& stem : stems) {
        const auto detail = pictures.image(stem + "_detail");
        ASSERT_TRUE(detail.isValid()) << stem;
        const int y = cable_top_on_case + cable_height / 2;
        for (const int x : { 4, detail.getWidth() - 5 }) {
            const auto nut = detail.getPixelAt(x, y);
            EXPECT_EQ(nut.getAlpha(), 255) << stem << " at x " << x;
            EXPECT_GT(nut.getBrightness(), 0.4f) << stem << " at x " << x << ": no metal nut";
        }
    }
}

// A texture is repeated edge to edge: the step across a seam is no bigger than steps inside it.
TEST_F(ArtworkTest, TexturesTileWithoutVisibleSeams)
{
    for (const char* key : { "HeaderTexture", "FooterTexture" }) {
        const auto texture = pictures.image(key);
        ASSERT_TRUE(texture.isValid()) << key;
        const int w = texture.getWidth(), h = texture.getHeight();
        const auto step = [&](int x0, int y0, int x1, int y1) {
            const auto a = texture.getPixelAt(x0, y0), b = texture.getPixelAt(x1, y1);
            return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen())
                + std::abs(a.getBlue() - b.getBlue());
        };
        int inside = 0, seam = 0;
        for (int y = 0; y < h; ++y) {
            inside = std::max(inside, step(w / 2 - 1, y, w / 2, y));
            seam = std::max(seam, step(w - 1, y, 0, y));
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 1; y < h; ++y)
                inside = std::max(inside, step(x, y - 1, x, y));
            seam = std::max(seam, step(x, h - 1, x, 0));
        }
        EXPECT_LE(seam, inside) << key;
        EXPECT_EQ(texture.getPixelAt(0, 0).getAlpha(), 255) << key << " must be opaque to tile";
    }
}

std::vector<std::filesystem::path> icon_files()
{
    std::vector<std::filesystem::path> files;
    std::string all = VAEL_ICON_FILES;
    for (std::size_t start = 0, end; start < all.size(); start = end + 1) {
        end = all.find('|', start);
        if (end == std::string::npos)
            end = all.size();
        files.emplace_back(all.substr(start, end - start));
    }
    return files;
}

std::string read_text(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(ArtworkIcons, EveryIconIsAnSvgDocumentInTheSharedLineStyle)
{
    const auto files = icon_files();
    std::set<std::string> names;
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        names.insert(file.filename().string());
        const auto xml = juce::XmlDocument::parse(juce::File(file.string()));
        ASSERT_NE(xml, nullptr);
        ASSERT_TRUE(xml->hasTagName("svg"));
        EXPECT_TRUE(xml->hasAttribute("viewBox"));
        if (file.filename().string().rfind("icon-", 0) == 0) {
            EXPECT_EQ(xml->getStringAttribute("viewBox"), "0 0 24 24");
            EXPECT_EQ(xml->getStringAttribute("stroke-width"), "2");
            EXPECT_EQ(xml->getStringAttribute("stroke-linecap"), "round");
        }
    }
    for (const char* name : { "icon-alert-circle-red.svg", "icon-plus-white.svg", "icon-tuner-active.svg",
             "icon-more-tab-bar.svg", "pedal_empty.svg" })
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_EQ(names.size(), files.size()) << "an icon is listed twice";
}

// The views recolour exactly 0xff353535 in the empty pedal, so it is the drawing's only colour.
TEST(ArtworkIcons, EmptyPedalIsDrawnOnlyInTheColourTheViewsReplace)
{
    std::filesystem::path pedal;
    for (const auto& file : icon_files())
        if (file.filename() == "pedal_empty.svg")
            pedal = file;
    ASSERT_FALSE(pedal.empty());
    const auto text = read_text(pedal);
    const std::regex colour(R"((fill|stroke|stop-color|color)\s*[=:]\s*"?\s*([^";\s]+))");
    int painted = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), colour), end; it != end; ++it) {
        const auto value = juce::String((*it)[2].str()).toLowerCase();
        if (value == "none")
            continue;
        ++painted;
        EXPECT_EQ(value, "#353535") << (*it)[0].str();
    }
    EXPECT_GT(painted, 0);
    EXPECT_EQ(text.find("opacity"), std::string::npos) << "a faded fill would not match the colour either";
}

// Not a check: every module picture, shrunk, on one sheet in the build tree.
TEST_F(ArtworkTest, WritesTheModuleSheet)
{
    std::vector<juce::Image> cells;
    std::set<std::string> seen;
    for (const auto& [where, layout] : modules()) {
        const std::string stem = layout["background"];
        if (!seen.insert(stem).second)
            continue;
        auto detail = pictures.image("amp_" + stem + "_detail");
        if (!detail.isValid())
            detail = pictures.image(stem + "_detail");
        ASSERT_TRUE(detail.isValid()) << stem;
        // Shrunk to fit a cell of the sheet, keeping proportions.
        const double k = std::min(280.0 / detail.getWidth(), 190.0 / detail.getHeight());
        cells.push_back(detail.rescaled(static_cast<int>(detail.getWidth() * k),
            static_cast<int>(detail.getHeight() * k), juce::Graphics::highResamplingQuality));
    }
    const int columns = 6, cellW = 290, cellH = 200;
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    juce::Image sheet(juce::Image::ARGB, columns * cellW, rows * cellH, true);
    {
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(0xff4a4844));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int x = static_cast<int>(i % columns) * cellW, y = static_cast<int>(i / columns) * cellH;
            g.drawImageAt(
                cells[i], x + (cellW - cells[i].getWidth()) / 2, y + (cellH - cells[i].getHeight()) / 2);
        }
    }
    PngFile::write(sheet, VAEL_MODULE_SHEET);
    EXPECT_TRUE(std::filesystem::exists(VAEL_MODULE_SHEET));
}

} // namespace
