// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's naming, hashing, ordering and refusals.
#include "ResourceTablePlan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qoru::embed::ResourceTablePlan;

// Nothing creates these files: the plan is tested on names alone, and the folder just makes the
// paths absolute.
std::vector<std::filesystem::path> paths(const std::vector<std::string>& fileNames)
{
    std::vector<std::filesystem::path> result;
    for (const auto& fileName : fileNames)
        result.push_back(std::filesystem::path("/assets") / fileName);
    return result;
}

// Returns the names in the order the plan settled on, which can differ from the input order. A
// refused list throws from the constructor and fails the calling test.
std::vector<std::string> planned_names(const std::vector<std::string>& fileNames)
{
    const ResourceTablePlan plan(paths(fileNames));
    std::vector<std::string> names;
    for (const auto& resource : plan.resources())
        names.push_back(resource.name);
    return names;
}

TEST(ResourceNames, FollowTheFileNameRule)
{
    // Spaces and dots become underscores, hyphens and "@" are dropped, and letters, digits and
    // underscores stay as they are, with their case.
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "Futura PT Heavy.otf", "Futura_PT_Heavy_otf" },
        { "connect-usb.png", "connectusb_png" },
        { "knob_barrel_s_00_2x.png", "knob_barrel_s_00_2x_png" },
        { "icon-swap@2x.png", "iconswap2x_png" },
        { "brantor-vx-40s_1.0.7.bin", "brantorvx40s_1_0_7_bin" },
    };
    for (const auto& [fileName, name] : cases)
        EXPECT_EQ(qoru::embed::resource_name_for_file(fileName), name) << fileName;
}

TEST(ResourceNames, HashMultipliesBy31OverSignedBytes)
{
    // Starting from 0, each step multiplies by 31 and adds the byte: 97, then 97 * 31 + 98 = 3105,
    // then 3105 * 31 + 99 = 96354. Longer names wrap round at 32 bits.
    EXPECT_EQ(qoru::embed::resource_name_hash("abc"), 96354u);
    EXPECT_EQ(qoru::embed::resource_name_hash("splashscreen_png"), 647373181u);
    // The byte 0xFF counts as -1, which wraps to the largest 32-bit value. Read as unsigned it
    // would give 255.
    EXPECT_EQ(qoru::embed::resource_name_hash("\xFF"), 0xFFFFFFFFu);
    // 0xE6 counts as -26, so 101 * 31 - 26 = 3105, the same as "ab".
    EXPECT_EQ(qoru::embed::resource_name_hash("e\xE6"), qoru::embed::resource_name_hash("ab"));
}

TEST(ResourceTablePlan, GathersEachKnobSetInAscendingFrameOrder)
{
    const auto names = planned_names(
        { "splashscreen.png", "knob_barrel_s_02_2x.png", "knob_pointer_m_10_2x.png", "vaellogo.png",
            "knob_barrel_s_00_2x.png", "knob_pointer_m_9_2x.png", "knob_barrel_s_01_2x.png" });
    // A set is gathered where its first frame stood in the input, and other files keep their
    // places around it. Frames sort by number, not as text, which would put 10 before 9.
    const std::vector<std::string> expected = {
        "splashscreen_png",
        "knob_barrel_s_00_2x_png",
        "knob_barrel_s_01_2x_png",
        "knob_barrel_s_02_2x_png",
        "knob_pointer_m_9_2x_png",
        "knob_pointer_m_10_2x_png",
        "vaellogo_png",
    };
    EXPECT_EQ(names, expected);
}

struct Refusal {
    const char* label;
    std::vector<std::string> fileNames;
    std::string message;
};

// GoogleTest finds this overload through the namespace of Refusal, so it must stay beside the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& value, std::ostream* out)
{
    *out << value.label;
}

class ResourceTableRefusal : public ::testing::TestWithParam<Refusal> { };

TEST_P(ResourceTableRefusal, NamesTheFault)
{
    try {
        // The constructor itself must refuse, and with a std::runtime_error; an exception of
        // another type escapes the handler and fails the test.
        const ResourceTablePlan plan(paths(GetParam().fileNames));
        FAIL() << "the table was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// Several cases pass one check to reach another. "ab" and "bC" are different identifiers, but 98 *
// 31 + 67 is also 3105. x.png and x.svg differ as identifiers yet share the key x once the
// extension is gone. "font" clashes with "fontSize" because a resource also gets a constant named
// after it with "Size" added. Frames 1 and 01 have different names but the same number.
INSTANTIATE_TEST_SUITE_P(Tables, ResourceTableRefusal,
    ::testing::Values(Refusal { "NoFiles", {}, "no resources to embed" },
        Refusal { "HashCollision", { "ab", "bC" }, "resource names \"ab\" and \"bC\" share the hash 3105" },
        Refusal { "DuplicatePlainKey", { "x.png", "x.svg" }, "duplicate resource name! x" },
        Refusal { "TwoFilesOneName", { "a-b.png", "ab.png" }, "both give the identifier \"ab_png\"" },
        Refusal {
            "NameClashesWithSizeConstant", { "font", "fontSize" }, "both give the identifier \"fontSize\"" },
        Refusal { "NameClashesWithTableFunction", { "getNamedResource" }, "clashes with the table's own" },
        Refusal { "LeadingDigit", { "9volt.png" }, "\"9volt_png\" is not a C++ identifier" },
        Refusal { "NonAsciiName", { "caf\xC3\xA9.png" }, "is not a C++ identifier" },
        Refusal { "KnobTooFewTokens", { "knob_barrel_00_2x.png" },
            "parse_knob_tokens: minimum token count not met, can't parse" },
        Refusal { "KnobDensityZero", { "knob_barrel_s_00_0x.png" },
            "failed to parse pixel density from token: 0x" },
        Refusal {
            "KnobSizeClass", { "knob_barrel_xl_00_2x.png" }, "failed to parse size class from token: xl" },
        Refusal { "KnobFrameNotANumber", { "knob_barrel_s_first_2x.png" }, "the asset registry refuses it" },
        Refusal { "LegendSizeClass", { "legend_dots_q_2x.png" }, "failed to parse size class from token: q" },
        Refusal { "RepeatedFrameNumber", { "knob_barrel_s_1_2x.png", "knob_barrel_s_01_2x.png" },
            "have the same frame number" }),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(EmbedResourcesTool, RefusesACollisionAndWritesNothing)
{
    // The folder name is fixed, so leftovers of an earlier run are removed first; otherwise an old
    // Table.h could fail the last check.
    const auto folder = std::filesystem::path(::testing::TempDir()) / "embed_resources_collision";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : { "ab", "bC" })
        std::ofstream(folder / name) << name;
    std::ofstream(folder / "inputs.list") << "ab\nbC\n";

    const auto header = folder / "Table.h";
    // The paths are quoted so that spaces in them survive the shell. The error output goes to a
    // file because std::system hands back only a status.
    const std::string command = std::string("\"") + VAEL_EMBED_RESOURCES_TOOL + "\" --namespace Table"
        + " --header \"" + header.string() + "\" --source \"" + (folder / "Table.cpp").string()
        + "\" --manifest \"" + (folder / "Table.manifest").string() + "\" --list \""
        + (folder / "inputs.list").string() + "\" 2> \"" + (folder / "stderr.txt").string() + "\"";
    const int status = std::system(command.c_str());

    // A tool that could not be started also gives a non-zero status, so the message has to be
    // checked as well to show that the collision was the reason.
    EXPECT_NE(status, 0);
    std::ifstream errors(folder / "stderr.txt");
    std::stringstream text;
    text << errors.rdbuf();
    EXPECT_NE(text.str().find("share the hash 3105"), std::string::npos) << text.str();
    EXPECT_FALSE(std::filesystem::exists(header));
}

} // namespace
