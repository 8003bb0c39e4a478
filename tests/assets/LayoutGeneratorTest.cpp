// SPDX-License-Identifier: GPL-3.0-or-later
// The layout file generator over a small catalogue: one row per unit, the bass family's
// override, and the refusals when a row names a picture or knob set that does not exist.
#include "LayoutFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using qoru::vael::ui::testing::PrintTo;
namespace fs = std::filesystem;

// Each unit is here for a case the tests check. ZELT_Passthru has no design and must come out as
// an empty row. ZELT_Sun is listed for brantor-vx alone, ZELT_Moon and ZELT_Shelf for dravik-vx
// alone. ZELT_Echo is a delay in both families, while ZELT_Plate is a reverb in one and a delay in
// the other. The order counts too, since one test reaches ZELT_Echo as units[3].
const json mini_catalogue = json::parse(R"({"units": [
  {"id": "ZELT_Passthru", "lists": {"brantor-vx": {}, "dravik-vx": {}}},
  {"id": "ZELT_Sun", "lists": {"brantor-vx": {}}, "offer": {"brantor-vx": {"amp": "SUN"}},
   "design": {"kind": "amp", "stem": "talsen_sun", "isTalsen": true, "indicator": "jewel",
              "knobs": {"style": "skirted", "size": "medium", "labelColor": "#ffffff"}}},
  {"id": "ZELT_Moon", "lists": {"dravik-vx": {}}, "offer": {"dravik-vx": {"amp": "MOON"}},
   "design": {"kind": "amp", "stem": "talsen_moon", "isTalsen": true, "indicator": "jewel",
              "knobs": {"style": "fluted", "size": "large", "labelColor": "#fefc5a", "labelPosition": "top"}}},
  {"id": "ZELT_Echo", "lists": {"brantor-vx": {}, "dravik-vx": {}},
   "offer": {"brantor-vx": {"delay": "ECHO"}, "dravik-vx": {"delay": "ECHO"}},
   "design": {"kind": "case", "stem": "case_talsen_generic_claret", "thumbnail": "case_talsen_generic_delay",
              "isTalsen": true, "indicator": "jewel", "stomp": "talsen_generic", "banner": "name",
              "knobs": {"style": "barrel", "size": "small", "labelColor": "#000000", "layouts": ["twoAndTwo"]}}},
  {"id": "ZELT_Plate", "lists": {"brantor-vx": {}, "dravik-vx": {}},
   "offer": {"brantor-vx": {"reverb": "PLATE"}, "dravik-vx": {"delay": "PLATE"}},
   "design": {"kind": "case", "stem": "case_plate", "isTalsen": false, "indicator": "3rdparty",
              "stomp": "3rdparty", "knobs": {"style": "barrel", "size": "small", "labelColor": "#ffffff"}}},
  {"id": "ZELT_Shelf", "lists": {"dravik-vx": {}}, "offer": {"dravik-vx": {"eq": "SHELF"}},
   "design": {"kind": "case", "stem": "case_shelf", "isTalsen": false, "indicator": "3rdparty",
              "stomp": "pad", "knobs": {"style": "barrel", "size": "small", "labelColor": "#ffffff"}}}
]})");

// Every picture the mini catalogue names, as resource file names.
const std::vector<std::string> all_pictures
    = { "amp_talsen_sun_detail.png", "amp_talsen_sun_signal_chain.png", "amp_talsen_sun_thumbnail.png",
          "amp_talsen_moon_detail.png", "amp_talsen_moon_signal_chain.png", "amp_talsen_moon_thumbnail.png",
          "case_talsen_generic_claret_detail.png", "case_talsen_generic_delay_thumbnail.png",
          "case_plate_detail.png", "case_plate_thumbnail.png", "case_shelf_detail.png",
          "case_shelf_thumbnail.png", "indicator_jewel_off.png", "indicator_jewel_on.png",
          "indicator_3rdparty_off.png", "indicator_3rdparty_on.png", "stomp_talsen_generic_off.png",
          "stomp_3rdparty_off.png", "stomp_pad_off.png", "knob_barrel_s_00_2x.png",
          "knob_skirted_m_00_2x.png", "knob_fluted_l_00_2x.png", "legend_dotwhite_m_2x.png" };

// The constructor writes the catalogue before the test body starts, so a test may overwrite
// catalogue.json and then call run(). The tool's results come back through files in `dir`, read by
// written() and errors().
class LayoutGenerator : public ::testing::Test {
protected:
    // The test's name keeps the directories of different tests apart. In a parameterised test that
    // name contains a slash, as in "NamesTheProblemAndWritesNothing/KnobSet", so the path gains a
    // level and needs create_directories.
    LayoutGenerator()
        : dir(fs::path(::testing::TempDir())
            / ("layout_gen_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        // Clears what an interrupted run may have left. A stale output file would break the tests
        // which expect that none was written.
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(dir / "catalogue.json", mini_catalogue.dump());
    }
    ~LayoutGenerator() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before run() starts the tool. An existing file is replaced.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Runs the generator, checking against these resource files when given; its exit status.
    int run(const std::vector<std::string>* resources)
    {
        // The paths are quoted because the command goes through a shell, which would split them at
        // spaces.
        std::string command = std::string("\"") + VAEL_LAYOUT_GEN_TOOL + "\" --catalogue \""
            + (dir / "catalogue.json").string() + "\" --out \"" + out().string() + "\"";
        // A null pointer leaves the option out altogether; an empty vector would still pass a
        // list, one with no pictures in it.
        if (resources != nullptr) {
            // The pictures stand in a list file, the way the picture generator registers them.
            std::string list;
            for (const auto& name : *resources)
                list += (dir / "pictures" / name).string() + "\n";
            // Two files are chained: resources.txt holds one line, "@" and the path of
            // pictures.list, which holds one picture path per line. No picture is created under
            // `pictures`, so the tool has only the names to go by.
            write(dir / "pictures.list", list);
            write(dir / "resources.txt", "@" + (dir / "pictures.list").string() + "\n");
            command += " --resources \"" + (dir / "resources.txt").string() + "\"";
        }
        // Each run replaces the error text of the one before, so errors() tells about the last
        // run.
        command += " 2> \"" + (dir / "stderr.txt").string() + "\"";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so the code has to be unpacked
        // before it is compared with 0 or 1. An abnormal end gives -1, which matches neither.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path out() const { return dir / "ZELT_extender.json"; }
    // Parsing throws when the output file is missing, so check the exit status of run() first.
    json written() const { return json::parse(std::ifstream(out())); }
    std::string errors() const
    {
        // Inserting an empty file sets the stream's fail bit, but str() still returns an empty
        // string, so a run that printed nothing is no special case.
        std::stringstream text;
        text << std::ifstream(dir / "stderr.txt").rdbuf();
        return text.str();
    }

    fs::path dir;
};

TEST_F(LayoutGenerator, WritesOneRowPerUnitAndTheBassOverride)
{
    // An assertion, not an expectation: without an output file the lines below would have nothing
    // to read.
    ASSERT_EQ(run(&all_pictures), 0) << errors();
    const json file = written();
    // `file` is const, so operator[] inserts nothing and needs the key to be present.
    const json& modules = file["modules"];
    // The base table belongs to brantor-vx, yet it also has the row for ZELT_Moon, which only
    // dravik-vx lists.
    EXPECT_EQ(modules["family"], "brantor-vx");
    EXPECT_EQ(modules["ZELT_Passthru"], json::object());
    EXPECT_EQ(modules["ZELT_Sun"]["background"], "talsen_sun");
    EXPECT_EQ(modules["ZELT_Moon"]["detailAlignment"], "right");
    EXPECT_EQ(modules["ZELT_Echo"]["knobs"]["layouts"], json::array({ "twoAndTwo" }));
    // A pedal whose catalogue entry names no arrangement takes one unbounded row.
    EXPECT_EQ(modules["ZELT_Plate"]["knobs"]["layouts"], json::array({ "oneRow" }));
    // The placeholders are not in the catalogue; the tool adds them. In the base table the
    // amplifier has ZELT_Sun's face and the effect has ZELT_Echo's background.
    EXPECT_EQ(modules["ZELT_PlaceholderAmp"]["background"], "talsen_sun");
    EXPECT_EQ(modules["ZELT_PlaceholderEffect"]["background"], "case_talsen_generic_claret");
    // A drawn legend in the colour of the labels, at the knob's size; none where none is drawn.
    EXPECT_EQ(modules["ZELT_Sun"]["knobs"]["legend"], "dotwhite");
    // The only legend picture in the list is the white one at size m, while ZELT_Echo has small
    // knobs with black labels.
    EXPECT_FALSE(modules["ZELT_Echo"]["knobs"].contains("legend"));
    EXPECT_EQ(modules["ZELT_PlaceholderAmp"]["knobs"]["legend"], "");

    // The catalogue has two families and one of them is the base, which leaves a single override.
    ASSERT_EQ(file["modules_override"].size(), 1u);
    const json& bass = file["modules_override"][0];
    EXPECT_EQ(bass["family"], "dravik-vx");
    EXPECT_EQ(bass["ZELT_PlaceholderAmp"]["background"], "talsen_moon");
    // The pedal the bass amplifier offers in another slot wears the bass line's footswitch.
    EXPECT_EQ(bass["ZELT_Plate"]["stomp"]["type"], "pad");
    // ZELT_Echo is offered as a delay in both families, so the override has nothing to change for
    // it.
    EXPECT_FALSE(bass.contains("ZELT_Echo"));
}

// Leaves out --resources, so the run has to succeed without any list of pictures to check against.
TEST_F(LayoutGenerator, WithoutAResourceListTheCatalogueStemsAreTheReference)
{
    EXPECT_EQ(run(nullptr), 0) << errors();
    EXPECT_TRUE(fs::exists(out()));
}

// `removed` must match an entry of all_pictures exactly. With a misspelt name nothing would be
// dropped, the tool would succeed and the case would fail on the exit status.
struct MissingPicture {
    const char* name;
    const char* removed;
    const char* problem;
};

class LayoutGeneratorRefusal : public LayoutGenerator,
                               public ::testing::WithParamInterface<MissingPicture> { };

// Each case hands over the full list less one picture, so the refusal has a single cause.
TEST_P(LayoutGeneratorRefusal, NamesTheProblemAndWritesNothing)
{
    std::vector<std::string> pictures;
    for (const auto& name : all_pictures)
        if (name != GetParam().removed)
            pictures.push_back(name);
    EXPECT_EQ(run(&pictures), 1);
    // Looks for a part of the error text, which lets a case give the whole message or only its
    // telling end.
    EXPECT_NE(errors().find(GetParam().problem), std::string::npos) << errors();
    EXPECT_FALSE(fs::exists(out()));
}

// Some pictures serve several rows, and the message picks out one of them. The claret detail
// picture is used by ZELT_Echo and the effect placeholder, and the placeholder's message is
// sought. The pad footswitch belongs to ZELT_Shelf, but the message sought is about ZELT_Plate,
// which takes it in the dravik-vx override.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutGeneratorRefusal,
    ::testing::Values(MissingPicture { "KnobSet", "knob_fluted_l_00_2x.png",
                          "layout_gen: brantor-vx module ZELT_Moon: knob set fluted/large has no frames" },
        MissingPicture { "AmpThumbnail", "amp_talsen_moon_thumbnail.png",
            "ZELT_Moon: amplifier face \"talsen_moon\" lacks its thumbnail or signal-chain picture" },
        MissingPicture { "CaseDetail", "case_talsen_generic_claret_detail.png",
            "ZELT_PlaceholderEffect: background \"case_talsen_generic_claret\" has no detail picture" },
        MissingPicture { "Thumbnail", "case_talsen_generic_delay_thumbnail.png",
            "ZELT_Echo: thumbnail \"case_talsen_generic_delay\" has no picture" },
        MissingPicture { "LampOn", "indicator_jewel_on.png", "indicator lamp \"jewel\" has no pictures" },
        MissingPicture { "BassFootswitch", "stomp_pad_off.png",
            "dravik-vx module ZELT_Plate: footswitch \"pad\" has no picture" }),
    qoru::vael::ui::testing::CaseName {});

TEST_F(LayoutGenerator, RefusesAnArrangementNobodyNamed)
{
    // Works on a copy, as the catalogue is shared by all tests here. The known "twoAndTwo" stays
    // in front, so the check has to go past the first entry to find the unknown one.
    json catalogue = mini_catalogue;
    catalogue["units"][3]["design"]["knobs"]["layouts"] = json::array({ "twoAndTwo", "fourSquare" });
    write(dir / "catalogue.json", catalogue.dump());
    // The picture list is complete, so the arrangement is the only ground for refusing.
    EXPECT_EQ(run(&all_pictures), 1);
    EXPECT_NE(errors().find("ZELT_Echo: knob arrangement \"fourSquare\" is not a named arrangement"),
        std::string::npos)
        << errors();
}

} // namespace
