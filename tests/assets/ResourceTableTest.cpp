// SPDX-License-Identifier: GPL-3.0-or-later
// The generated lookups, on a small table made for the tests and on the embedded table, each
// checked against the manifest its generator wrote.
#include "assets/BinaryData.h"
#include "assets/FixtureData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks generated resource lookups against what is known about their source files. Each
// GeneratedTable value gathers the arrays and lookup functions of one generated namespace, so the
// parameterised tests run unchanged on both tables. There, read_manifest supplies the expected
// rows, file_contents loads each source file from disk, and the row order must match the array
// order index by index. The remaining tests call the fixture namespace directly, for name
// derivation, termination, the hash and failed lookups.
struct GeneratedTable {
    const char* label;
    const char* manifest;
    const char* const* names;
    const char* const* fileNames;
    int count;
    const char* (*getNamedResource)(const char*, int&);
    const char* (*getOriginalFilename)(const char*);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failure would print the raw bytes of the pointers.
void PrintTo(const GeneratedTable& value, std::ostream* out)
{
    *out << value.label;
}

const GeneratedTable fixture_table { "Fixture", VAEL_FIXTURE_MANIFEST, FixtureData::namedResourceList,
    FixtureData::originalFilenames, FixtureData::namedResourceListSize, &FixtureData::getNamedResource,
    &FixtureData::getNamedResourceOriginalFilename };
const GeneratedTable embedded_table { "Embedded", VAEL_EMBEDDED_MANIFEST, BinaryData::namedResourceList,
    BinaryData::originalFilenames, BinaryData::namedResourceListSize, &BinaryData::getNamedResource,
    &BinaryData::getNamedResourceOriginalFilename };

struct ManifestRow {
    std::string name;
    std::string fileName;
    int size = 0;
    std::string path;
};

// Splits each line at tabs into name, file name, size and path. A file that cannot be opened
// records a failure and yields no rows, so the caller's count check still runs.
std::vector<ManifestRow> read_manifest(const char* path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << "no manifest at " << path;
    std::vector<ManifestRow> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        ManifestRow row;
        std::string size;
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.fileName, '\t');
        std::getline(fields, size, '\t');
        // Read to the end of the line rather than to a tab, as the path is the last field.
        std::getline(fields, row.path);
        // Throws when the size field is empty or not a number, which ends the test instead of
        // comparing with a made-up size.
        row.size = std::stoi(size);
        rows.push_back(row);
    }
    return rows;
}

std::string file_contents(const std::string& path)
{
    // Binary mode keeps line endings as they are on disk; a translated newline would change both
    // length and content.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

class GeneratedTableTest : public ::testing::TestWithParam<GeneratedTable> { };

TEST_P(GeneratedTableTest, HoldsEveryFileOfItsManifestInOrderWithAZeroAfterIt)
{
    const GeneratedTable& table = GetParam();
    const auto rows = read_manifest(table.manifest);
    // Has to be fatal: the loop indexes rows by the table's count and would run past the vector if
    // the table were longer.
    ASSERT_EQ(table.count, static_cast<int>(rows.size()));
    for (int i = 0; i < table.count; ++i) {
        const ManifestRow& row = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE(row.fileName);
        EXPECT_EQ(row.name, table.names[i]);
        EXPECT_EQ(row.fileName, table.fileNames[i]);

        // No manifest size can be expected to be -1, so a lookup that leaves the size alone is
        // noticed.
        int size = -1;
        const char* bytes = table.getNamedResource(table.names[i], size);
        ASSERT_NE(bytes, nullptr);
        ASSERT_EQ(size, row.size);
        EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(size)), file_contents(row.path));
        // The reported size leaves the terminator out, so this index is one past the data.
        EXPECT_EQ(bytes[size], '\0');
    }
}

TEST_P(GeneratedTableTest, FindsOriginalFileNamesByPointerIdentityOnly)
{
    const GeneratedTable& table = GetParam();
    for (int i = 0; i < table.count; ++i) {
        // For const char pointers EXPECT_EQ compares addresses, so the result must be the very
        // entry of fileNames.
        EXPECT_EQ(table.getOriginalFilename(table.names[i]), table.fileNames[i]);
        // Same characters at another address: equal text is not enough to find the file name.
        const std::string copy = table.names[i];
        EXPECT_EQ(table.getOriginalFilename(copy.c_str()), nullptr) << copy;
    }
}

// The label becomes the last part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tables, GeneratedTableTest, ::testing::Values(fixture_table, embedded_table),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(FixtureTable, NamesFollowTheFileNameRule)
{
    // Each constant exists only if the generator derived the name the rule gives.
    int size = 0;
    EXPECT_EQ(FixtureData::getNamedResource("Futura_PT_Heavy_otf", size), FixtureData::Futura_PT_Heavy_otf);
    EXPECT_EQ(FixtureData::getNamedResource("iconswap2x_png", size), FixtureData::iconswap2x_png);
    EXPECT_EQ(size, FixtureData::iconswap2x_pngSize);
    EXPECT_EQ(FixtureData::getNamedResource("connectusb_png", size), FixtureData::connectusb_png);
    EXPECT_EQ(size, FixtureData::connectusb_pngSize);
}

TEST(FixtureTable, TextResourceReadsAsZeroTerminatedString)
{
    // strlen stops at the first zero, so equality shows both that the text holds none and that one
    // follows its last byte.
    EXPECT_EQ(std::strlen(FixtureData::ZELT_extender_json),
        static_cast<std::size_t>(FixtureData::ZELT_extender_jsonSize));
    EXPECT_EQ(FixtureData::empty_txtSize, 0);
    EXPECT_EQ(FixtureData::empty_txt[0], '\0');
}

TEST(FixtureTable, LooksUpByHashOfSignedBytesWithoutComparingTheName)
{
    int size = 0;
    ASSERT_EQ(FixtureData::getNamedResource("abc", size), FixtureData::abc);
    EXPECT_EQ(size, FixtureData::abcSize);
    // "abc" hashes to 96354, while the exact value for these sixteen characters passes 64 bits, so
    // here the generator and the lookup must also wrap alike.
    ASSERT_EQ(FixtureData::getNamedResource("splashscreen_png", size), FixtureData::splashscreen_png);
    EXPECT_EQ(size, FixtureData::splashscreen_pngSize);

    // "bC" has the hash of "ab" (98 * 31 + 67 == 97 * 31 + 98): the name itself is never compared.
    EXPECT_EQ(FixtureData::getNamedResource("bC", size), FixtureData::ab);
    // 101 * 31 + (0xE6 as -26) == 3105 as well; read unsigned, 0xE6 would give 3361 and no match.
    EXPECT_EQ(FixtureData::getNamedResource("e\xE6", size), FixtureData::ab);
    EXPECT_EQ(size, FixtureData::abSize);
}

struct MissingName {
    const char* label;
    const char* name;
};

void PrintTo(const MissingName& value, std::ostream* out)
{
    *out << value.label;
}

class FixtureTableMissing : public ::testing::TestWithParam<MissingName> { };

TEST_P(FixtureTableMissing, GivesNullAndSizeZero)
{
    // A nonzero start shows that a failed lookup writes the zero itself.
    int size = 123;
    EXPECT_EQ(FixtureData::getNamedResource(GetParam().name, size), nullptr);
    EXPECT_EQ(size, 0);
}

// SourceFileName differs from a valid name just by its dot, which shows that lookups take the
// derived name and not the file name.
INSTANTIATE_TEST_SUITE_P(Names, FixtureTableMissing,
    ::testing::Values(MissingName { "Null", nullptr }, MissingName { "Empty", "" },
        MissingName { "SourceFileName", "splashscreen.png" }, MissingName { "Unknown", "nothing_here_png" }),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

} // namespace
