// SPDX-License-Identifier: GPL-3.0-or-later
// The picture generator over small style tables written by the tests: its output does not depend
// on how many threads draw it, and a broken table is refused with a message naming the entry.
#include "Families.h"
#include "PictureGenerator.h"
#include "StyleError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace qoru::vael::pictures;

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty string
// rather than an error, so a caller comparing two files has to rule out empty ones itself.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A style table of its own in a fresh folder, removed afterwards.
class StyleFolder {
public:
    // The process id in the folder name keeps test processes running side by side apart. Whatever
    // an earlier process with the same id left there is deleted first, so each test starts with an
    // empty styles folder.
    explicit StyleFolder(const std::string& name)
        : folder_(
            fs::temp_directory_path() / ("vael_picture_test_" + name + "_" + std::to_string(::getpid())))
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "styles");
    }
    ~StyleFolder() { fs::remove_all(folder_); }

    // Opening the stream truncates, so writing the same file name again replaces the earlier text;
    // the refusal tests rely on this. The temporary stream is closed at the end of the statement,
    // which puts the text on disk before a table is read from it.
    void write(const std::string& file, const std::string& text) const
    {
        std::ofstream(folder_ / "styles" / file) << text;
    }
    fs::path path() const { return folder_; }
    fs::path styles() const { return folder_ / "styles"; }

private:
    fs::path folder_;
};

// Gives three knob sets of five frames each: test_knob in s and m, test_head in s. The refusal
// cases edit this text by searching for exact fragments, so a change of spacing or values here has
// to be matched there, and a fragment must first occur at the entry the case means to break.
const std::string small_knobs = R"({
  "sizes": { "s": 16, "m": 24, "l": 32 }, "density": 2, "frames": 5, "sweep": 300,
  "light": { "azimuth": -45 },
  "materials": { "black": { "colour": "#202020" }, "gold": { "colour": "#c0a040", "finish": "brushed" } },
  "styles": [
    { "style": "test_knob", "sizes": ["s", "m"], "parts": [
      { "part": "disc", "material": "black", "radius": 0.3, "edge": "knurl", "count": 20, "depth": 0.05 },
      { "part": "disc", "material": "gold", "radius": 0.2, "face": "brushed" },
      { "part": "line", "colour": "#ffffff", "from": 0.02, "to": 0.19, "width": 0.04 } ] },
    { "style": "test_head", "sizes": ["s"], "parts": [
      { "part": "bar", "material": "black", "shape": "chickenhead", "length": 0.38, "tail": 0.2, "width": 0.2 } ] }
  ]
})";

// One legend set with two files, the denser one first, so that the order of the files can be told
// from a sorted one.
const std::string small_legends = R"({
  "legends": [
    { "name": "testdots", "files": [ { "size": "s", "density": 2 }, { "size": "s", "density": 1 } ],
      "marks": [ { "mark": "dots", "colour": "#ffffff", "count": 5, "radius": 0.44 },
                 { "mark": "labels", "colour": "#ffffff", "radius": 0.44, "size": 0.1, "labels": ["0", "5"] } ] }
  ]
})";

TEST(PictureGenerator, DrawsTheSameBytesWithOneThreadOrMany)
{
    const StyleFolder folder("threads");
    folder.write("knobs.json", small_knobs);
    folder.write("legends.json", small_legends);
    const StyleTable table(folder.styles());
    const Lettering lettering(VAEL_PICTURE_FONT);
    const PictureGenerator generator(make_families(table, lettering));
    // Both runs draw from the same list of sets, so the thread count and the output places are all
    // that differ between them.
    const auto sets = generator.sets();
    PictureGenerator::run(sets, folder.path() / "one", folder.path() / "one.list", 1);
    PictureGenerator::run(sets, folder.path() / "many", folder.path() / "many.list", 4);

    std::string expectedList;
    for (const auto& set : sets)
        for (const auto& file : set.files) {
            // The list holds absolute, normalised paths, one to a line with a newline after the
            // last, in the order of the sets and of the files within each set.
            expectedList += fs::absolute(folder.path() / "one" / file).lexically_normal().string() + "\n";
            const auto one = read_file(folder.path() / "one" / file);
            // Two missing files would both read as empty and compare equal, so the first must be
            // shown to have content.
            EXPECT_FALSE(one.empty()) << file;
            EXPECT_EQ(one, read_file(folder.path() / "many" / file)) << file;
        }
    EXPECT_EQ(read_file(folder.path() / "one.list"), expectedList);
    // Table order: each set's frames in order, knobs before legends.
    ASSERT_EQ(sets.size(), 4u);
    // Frames count from 00, so five frames end at 04. The sizes of a style follow the order in its
    // entry, which puts s before m.
    EXPECT_EQ(sets[0].files.front(), "knob_test_knob_s_00_2x.png");
    EXPECT_EQ(sets[0].files.back(), "knob_test_knob_s_04_2x.png");
    EXPECT_EQ(sets[1].files.front(), "knob_test_knob_m_00_2x.png");
    // Density 2 adds "_2x" to the file name, while density 1 adds nothing.
    EXPECT_EQ(
        sets[3].files, (std::vector<std::string> { "legend_testdots_s_2x.png", "legend_testdots_s.png" }));
}

// The name serves as both the folder name and the test name, so it has to be unique and made of
// letters, digits and underscores. The file is the one table that the text replaces; the message
// need only be a part of the one thrown.
struct Refusal {
    const char* name;
    const char* file;
    std::string text;
    const char* message;
};

// Replaces just the first occurrence. If the fragment is not found, the check reports it before
// replace throws std::out_of_range for the position npos.
std::string knobs_with(const std::string& from, const std::string& to)
{
    auto text = small_knobs;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

class StyleTableRefusal : public testing::TestWithParam<Refusal> { };

TEST_P(StyleTableRefusal, NamesTheFaultyEntry)
{
    const StyleFolder folder(GetParam().name);
    folder.write("knobs.json", small_knobs);
    folder.write("legends.json", small_legends);
    // Overwrites one of the two good tables, so the fault under test is the only difference from
    // the input that the thread test draws.
    folder.write(GetParam().file, GetParam().text);
    const StyleTable table(folder.styles());
    const Lettering lettering(VAEL_PICTURE_FONT);
    // Building the table, lettering and generator stands outside the try block: the refusal is
    // expected from sets(), even for text that is not JSON, and an exception thrown earlier fails
    // the test.
    const PictureGenerator generator(make_families(table, lettering));
    try {
        generator.sets();
        FAIL() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Entries in the messages count from zero: the gold disc is the second part of the first style,
// hence styles[0].parts[1], and the line with the unknown finish is parts[2].
INSTANTIATE_TEST_SUITE_P(Tables, StyleTableRefusal,
    testing::Values(Refusal { "not_json", "knobs.json", "{ \"sizes\": ", "knobs.json: not valid JSON" },
        Refusal { "unknown_material", "knobs.json",
            knobs_with("\"material\": \"gold\"", "\"material\": \"brass\""),
            "knobs.json.styles[0].parts[1]: material: no material \"brass\"" },
        Refusal { "bad_colour", "knobs.json", knobs_with("#202020", "#2020"),
            "materials.black: colour: expected a colour" },
        Refusal { "radius_off_the_square", "knobs.json", knobs_with("\"radius\": 0.3", "\"radius\": 0.7"),
            "styles[0].parts[0]: radius: 0.7" },
        Refusal { "unknown_size", "knobs.json", knobs_with("[\"s\", \"m\"]", "[\"s\", \"xl\"]"),
            "unknown size \"xl\"" },
        Refusal { "unknown_finish", "knobs.json",
            knobs_with("\"width\": 0.04 }", "\"width\": 0.04, \"finish\": \"glossy\" }"),
            "styles[0].parts[2]: finish: unknown \"glossy\"" },
        Refusal { "style_twice", "knobs.json", knobs_with("test_head", "test_knob"),
            "\"test_knob\" is listed twice" },
        Refusal {
            "too_many_frames", "knobs.json", knobs_with("\"frames\": 5", "\"frames\": 101"), "frames: 101" },
        Refusal { "legend_name_with_underscore", "legends.json",
            [] {
                // The underscore separates the tokens of a file name. From legend_test_dots_s.png
                // a reader that splits there would take "test" as the name and "dots" as the size.
                auto text = small_legends;
                return text.replace(text.find("testdots"), 8, "test_dots");
            }(),
            "legends.json.legends[0]: name: \"test_dots\" must be one lower-case word" },
        Refusal { "labels_without_places", "legends.json",
            [] {
                auto text = small_legends;
                // The 20 is the length of the fragment being replaced. One label is left with
                // neither positions nor a count, whereas the two labels of the unedited table need
                // neither.
                return text.replace(text.find("\"labels\": [\"0\", \"5\"]"), 20, "\"labels\": [\"0\"]");
            }(),
            "legends[0].marks[1]: give \"positions\" or a \"count\" of at least 2" }),
    [](const testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.name); });

} // namespace
