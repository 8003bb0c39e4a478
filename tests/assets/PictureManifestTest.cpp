// SPDX-License-Identifier: GPL-3.0-or-later
// The knob frame sets and legends as the picture generator wrote them for the resource table:
// read back from the files of its list, as the editor would decode them.
#include "PngFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using qoru::vael::pictures::PngFile;

constexpr int frame_count = 91;
constexpr double sweep_degrees = 300.0;

int side_pixels(const std::string& size, int density)
{
    return (size == "s" ? 72 : size == "m" ? 96 : 130) * density;
}

std::vector<std::filesystem::path> listed_files()
{
    std::ifstream in(VAEL_PICTURE_LIST);
    std::vector<std::filesystem::path> files;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            files.emplace_back(line);
    return files;
}

// A file name's tokens as the resource table names it: "." becomes "_", then split at "_".
std::vector<std::string> tokens(std::string name)
{
    std::replace(name.begin(), name.end(), '.', '_');
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = name.find('_', start)) != std::string::npos; start = end + 1)
        result.push_back(name.substr(start, end - start));
    result.push_back(name.substr(start));
    return result;
}

struct KnobFile {
    std::string set; // "<style> <size>"
    int frame;
    std::filesystem::path path;
};

// The knob frames of the list in list order, split as "knob_<style>_<size>_<NN>_2x.png".
std::vector<KnobFile> knob_files()
{
    std::vector<KnobFile> result;
    for (const auto& path : listed_files()) {
        const auto t = tokens(path.filename().string());
        if (t.size() < 6 || t[0] != "knob")
            continue;
        std::string style = t[1];
        for (std::size_t i = 2; i + 4 < t.size(); ++i)
            style += "_" + t[i];
        EXPECT_EQ(t[t.size() - 2], "2x") << path;
        EXPECT_EQ(t.back(), "png") << path;
        result.push_back({ style + " " + t[t.size() - 4], std::stoi(t[t.size() - 3]), path });
    }
    return result;
}

struct KnobSet {
    const char* style;
    const char* size;
};

const std::array<KnobSet, 14> knob_sets = { {
    { "barrel", "s" },
    { "british_gold", "m" },
    { "british_silver", "m" },
    { "chickenhead", "m" },
    { "chickenhead_ivory", "m" },
    { "fluted", "m" },
    { "fluted", "l" },
    { "pointer", "m" },
    { "radio_angle_ivory", "m" },
    { "radio_top_dark", "m" },
    { "radio_top_ivory", "s" },
    { "skirted", "m" },
    { "skirted_front", "m" },
    { "thrift", "m" },
} };

TEST(GeneratedKnobFrames, EverySetIsCompleteAndStandsTogetherInFrameOrder)
{
    const auto files = knob_files();
    std::set<std::string> expected;
    for (const auto& set : knob_sets)
        expected.insert(std::string(set.style) + " " + set.size);

    std::set<std::string> finished;
    std::string current;
    int next = 0;
    for (const auto& file : files) {
        if (file.set != current) {
            EXPECT_TRUE(current.empty() || next == frame_count) << current << " ends at frame " << next;
            EXPECT_FALSE(finished.contains(file.set)) << file.set << " does not stand together";
            finished.insert(file.set);
            current = file.set;
            next = 0;
        }
        EXPECT_EQ(file.frame, next) << file.path;
        next = file.frame + 1;
    }
    EXPECT_EQ(next, frame_count) << current;
    EXPECT_EQ(finished, expected);
}

TEST(GeneratedKnobFrames, EveryKnobTheCatalogueDrawsHasItsSet)
{
    std::set<std::string> generated;
    for (const auto& file : knob_files())
        generated.insert(file.set);
    std::ifstream in(VAEL_CATALOGUE);
    const auto catalogue = nlohmann::json::parse(in);
    const std::map<std::string, std::string> sizeTokens
        = { { "small", "s" }, { "medium", "m" }, { "large", "l" } };
    for (const auto& unit : catalogue.at("units")) {
        if (!unit.contains("design"))
            continue;
        const auto& knobs = unit.at("design").at("knobs");
        const auto set
            = knobs.at("style").get<std::string>() + " " + sizeTokens.at(knobs.at("size").get<std::string>());
        EXPECT_TRUE(generated.contains(set)) << unit.at("id") << " is drawn with " << set;
    }
}

// The pixels of a picture as premultiplied luminance, sampled on rings round the centre.
class PolarProfile {
public:
    static constexpr int angles = 720; // half a degree apart

    PolarProfile(const juce::Image& image)
    {
        const int side = image.getWidth();
        const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
        const auto value = [&](int x, int y) -> float {
            x = std::clamp(x, 0, side - 1);
            y = std::clamp(y, 0, side - 1);
            const auto p = data.getPixelColour(x, y);
            return p.getFloatAlpha()
                * (0.3f * p.getFloatRed() + 0.59f * p.getFloatGreen() + 0.11f * p.getFloatBlue())
                + 0.25f * p.getFloatAlpha();
        };
        const float c = (side - 1) / 2.0f;
        for (float fraction = 0.06f; fraction <= 0.42f; fraction += 0.015f) {
            const float r = fraction * side;
            for (int i = 0; i < angles; ++i) {
                const float a = 2.0f * std::numbers::pi_v<float> * i / angles;
                const float x = c + r * std::sin(a);
                const float y = c - r * std::cos(a);
                const int x0 = static_cast<int>(std::floor(x));
                const int y0 = static_cast<int>(std::floor(y));
                const float fx = x - x0, fy = y - y0;
                samples.push_back((1 - fx) * (1 - fy) * value(x0, y0) + fx * (1 - fy) * value(x0 + 1, y0)
                    + (1 - fx) * fy * value(x0, y0 + 1) + fx * fy * value(x0 + 1, y0 + 1));
            }
        }
    }

    std::vector<float> samples; // ring after ring, `angles` each
};

// How much each ring of a profile (with what stays put removed) tells about the pointer: a ring
// the pointer crosses has one strong peak, a ring of ridges or flutes the same pattern all round,
// which matches a turn off by its period as well as the true one. Weighted by peak over spread.
std::vector<double> ring_weights(const std::vector<float>& profile)
{
    const int n = PolarProfile::angles;
    std::vector<double> weights;
    for (std::size_t ring = 0; ring * n < profile.size(); ++ring) {
        double peak = 0, sum = 0;
        for (int i = 0; i < n; ++i) {
            const double v = std::abs(profile[ring * n + i]);
            peak = std::max(peak, v);
            sum += v * v;
        }
        const double rms = std::sqrt(sum / n);
        weights.push_back(rms > 0 ? std::pow(peak / rms, 4) : 0.0);
    }
    return weights;
}

// How far (degrees, clockwise) `turned` is rotated from `start`: the shift of `start` within
// `window` degrees of `around` that matches best. Both come with what stays put (light, shading,
// round parts) already removed. The window keeps repeating features (flutes, ribs, a two-ended
// pointer bar) from matching a turn that is off by their period; a frame turned too far or the
// wrong way still shows, as a best match on the window's edge.
double measured_rotation(
    const std::vector<float>& start, const std::vector<float>& turned, double around, double window)
{
    const int n = PolarProfile::angles;
    const int rings = static_cast<int>(start.size()) / n;
    const auto weights = ring_weights(start);
    const auto mismatch = [&](int shift) {
        double total = 0;
        for (int ring = 0; ring < rings; ++ring) {
            double sum = 0;
            for (int i = 0; i < n; ++i) {
                const double d = turned[ring * n + i] - start[ring * n + ((i - shift) % n + n) % n];
                sum += d * d;
            }
            total += weights[static_cast<std::size_t>(ring)] * sum;
        }
        return total;
    };
    const double perDegree = n / 360.0;
    int best = 0;
    double bestMismatch = 1e300;
    for (int shift = static_cast<int>(std::floor((around - window) * perDegree));
         shift <= static_cast<int>(std::ceil((around + window) * perDegree)); ++shift)
        if (const double m = mismatch(shift); m < bestMismatch)
            bestMismatch = m, best = shift;
    return best / perDegree;
}

class GeneratedKnobSet : public testing::TestWithParam<KnobSet> {
protected:
    std::vector<juce::Image> frames() const
    {
        const std::string name = std::string(GetParam().style) + " " + GetParam().size;
        std::vector<juce::Image> result;
        for (const auto& file : knob_files())
            if (file.set == name)
                result.push_back(PngFile::read(file.path));
        return result;
    }
};

TEST_P(GeneratedKnobSet, FramesAreTransparentSquaresOfTheKnobSize)
{
    const auto images = frames();
    ASSERT_EQ(images.size(), static_cast<std::size_t>(frame_count));
    const int side = side_pixels(GetParam().size, 2);
    for (std::size_t k = 0; k < images.size(); ++k) {
        const auto& image = images[k];
        ASSERT_TRUE(image.isValid()) << "frame " << k;
        EXPECT_EQ(image.getWidth(), side) << "frame " << k;
        EXPECT_EQ(image.getHeight(), side) << "frame " << k;
        EXPECT_TRUE(image.hasAlphaChannel()) << "frame " << k;
        // The background is clear and the knob is opaque where it stands.
        for (const auto& corner :
            { juce::Point<int>(0, 0), { side - 1, 0 }, { 0, side - 1 }, { side - 1, side - 1 } })
            EXPECT_EQ(image.getPixelAt(corner.x, corner.y).getAlpha(), 0) << "frame " << k;
        EXPECT_EQ(image.getPixelAt(side / 2, side / 2).getAlpha(), 255) << "frame " << k;
    }
}

TEST_P(GeneratedKnobSet, PointerTurnsEvenlyThroughTheSweep)
{
    const auto images = frames();
    ASSERT_EQ(images.size(), static_cast<std::size_t>(frame_count));
    std::vector<std::vector<float>> profiles;
    for (const auto& image : images)
        profiles.push_back(PolarProfile(image).samples);

    // What stays put (light, shadow, round parts) is common to every frame: remove the mean.
    std::vector<float> mean(profiles[0].size(), 0.0f);
    for (const auto& profile : profiles)
        for (std::size_t i = 0; i < mean.size(); ++i)
            mean[i] += profile[i] / frame_count;
    for (auto& profile : profiles)
        for (std::size_t i = 0; i < mean.size(); ++i)
            profile[i] -= mean[i];

    // Measured at three spans: one frame (a frame missing, repeated or out of order fails), a
    // sixth of the sweep and the whole sweep (a sweep of the wrong extent fails). Over long spans
    // the fixed light misleads the match: the lit edge of a raised or sunken pointer moves from
    // side to side as it turns, and the lit flanks of ridges swap sides, which reads as half a
    // ridge of turn. A sixth of the sweep keeps that well under a frame's step.
    const double step = sweep_degrees / (frame_count - 1);
    const int span = (frame_count - 1) / 6;
    for (int k = 1; k < frame_count; ++k) {
        EXPECT_NE(profiles[k], profiles[k - 1]) << "frames " << k - 1 << " and " << k << " are the same";
        EXPECT_NEAR(measured_rotation(profiles[k - 1], profiles[k], step, 3 * step), step, 1.0)
            << "frame " << k;
        if (k >= span) {
            EXPECT_NEAR(
                measured_rotation(profiles[k - span], profiles[k], span * step, 4 * step), span * step, step)
                << "frames " << k - span << " to " << k;
        }
    }
    EXPECT_NEAR(measured_rotation(profiles[0], profiles[frame_count - 1], sweep_degrees, 6 * step),
        sweep_degrees, step);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, GeneratedKnobSet, testing::ValuesIn(knob_sets), [](const testing::TestParamInfo<KnobSet>& set) {
        return std::string(set.param.style) + "_" + set.param.size;
    });

TEST(GeneratedLegends, EveryLegendIsAKnobSquareWithPrintOnIt)
{
    std::map<std::string, std::set<std::string>> sizesByName;
    std::set<std::string> numbersDensities;
    int files = 0;
    for (const auto& path : listed_files()) {
        const auto t = tokens(path.filename().string());
        if (t[0] != "legend")
            continue;
        ++files;
        ASSERT_TRUE(t.size() == 4 || t.size() == 5) << path;
        ASSERT_EQ(t.back(), "png") << path;
        const int density = t.size() == 5 ? std::stoi(t[3]) : 1;
        sizesByName[t[1]].insert(t[2]);
        if (t[1] == "numbers")
            numbersDensities.insert(t[2] + "@" + std::to_string(density));

        const auto image = PngFile::read(path);
        ASSERT_TRUE(image.isValid()) << path;
        const int side = side_pixels(t[2], density);
        EXPECT_EQ(image.getWidth(), side) << path;
        EXPECT_EQ(image.getHeight(), side) << path;
        EXPECT_TRUE(image.hasAlphaChannel()) << path;
        // Print round the edge, nothing where the knob covers it.
        EXPECT_EQ(image.getPixelAt(side / 2, side / 2).getAlpha(), 0) << path;
        bool printed = false;
        for (int y = 0; y < side && !printed; ++y)
            for (int x = 0; x < side && !printed; ++x)
                printed = image.getPixelAt(x, y).getAlpha() > 128;
        EXPECT_TRUE(printed) << path;
    }
    EXPECT_EQ(files, 19);
    EXPECT_EQ(sizesByName.size(), 17u);
    int both = 0;
    for (const auto& [name, sizes] : sizesByName)
        both += sizes.size() > 1 ? 1 : 0;
    EXPECT_EQ(both, 1);
    EXPECT_EQ(numbersDensities, (std::set<std::string> { "m@1", "m@2" }));
}

} // namespace
