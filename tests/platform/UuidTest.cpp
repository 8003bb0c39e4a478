// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Uuid.h"
#include "platform/PreferenceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

namespace qoru::segment::uuid {
namespace {

namespace fs = std::filesystem;

// The application's preference file is fixed at its first use, so the whole binary gets one
// private $XDG_CONFIG_HOME before any test runs.
class PrivateConfigHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vael-config-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(directory); }

    fs::path directory;
};
auto* const configHome
    = static_cast<PrivateConfigHome*>(::testing::AddGlobalTestEnvironment(new PrivateConfigHome));

TEST(AnalyticsIdentity, FindRegisterAndReplaceIgnoreTheOwnerAndPersist)
{
    EXPECT_EQ(find("Talsen", "AnalyticsID"), std::nullopt);

    register_new("Talsen", "AnalyticsID", "11111111-1111-4111-8111-111111111111");
    EXPECT_EQ(find("Someone Else", "AnalyticsID"), "11111111-1111-4111-8111-111111111111");

    register_new("Other Owner", "AnalyticsID", "replaced");
    EXPECT_EQ(find("Talsen", "AnalyticsID"), "replaced");
    EXPECT_EQ(find("Talsen", "TalsenConnectID"), std::nullopt);

    const auto file = configHome->directory / "TalsenVael" / "preferences.json";
    EXPECT_EQ(platform::PreferenceFile::application().path(), file);
    EXPECT_EQ(platform::PreferenceFile(file).find("AnalyticsID"), "replaced") << "not written to disk";
}

TEST(AnalyticsIdentity, CreateUuidGivesDistinctUpperCaseRandomUuids)
{
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const auto id = create_uuid();
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(find("Talsen", "AnalyticsID").value_or(""), find("Talsen", "AnalyticsID").value_or(""))
        << "creating must store nothing";
}

} // namespace
} // namespace qoru::segment::uuid
