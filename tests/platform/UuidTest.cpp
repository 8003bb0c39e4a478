// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Uuid.h"

#include "ScratchDirectory.h"
#include "platform/PreferenceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace qoru::segment::uuid {
namespace {

// The application's preference file is fixed at its first use, so the whole binary gets one
// private $XDG_CONFIG_HOME before any test runs.
class PrivateConfigHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The directory must outlive the tests that use the preference file, so it is held in a
        // member until TearDown.
        scratch = std::make_unique<qoru::testing::ScratchDirectory>("vael-config");
        ::setenv("XDG_CONFIG_HOME", scratch->path().c_str(), 1);
    }
    void TearDown() override { scratch.reset(); }

    std::unique_ptr<qoru::testing::ScratchDirectory> scratch;
};
// Registered during static initialisation, before the tests run. Googletest owns and deletes the
// environment, so this pointer is only for reading the path.
auto* const configHome
    = static_cast<PrivateConfigHome*>(::testing::AddGlobalTestEnvironment(new PrivateConfigHome));

TEST(AnalyticsIdentity, FindRegisterAndReplaceIgnoreTheOwnerAndPersist)
{
    // Relies on no earlier test in this binary having stored an AnalyticsID, since they share one
    // preference file.
    EXPECT_EQ(find("Talsen", "AnalyticsID"), std::nullopt);

    register_new("Talsen", "AnalyticsID", "11111111-1111-4111-8111-111111111111");
    EXPECT_EQ(find("Someone Else", "AnalyticsID"), "11111111-1111-4111-8111-111111111111");

    register_new("Other Owner", "AnalyticsID", "replaced");
    EXPECT_EQ(find("Talsen", "AnalyticsID"), "replaced");
    EXPECT_EQ(find("Talsen", "TalsenConnectID"), std::nullopt);

    const auto file = configHome->scratch->path() / "TalsenVael" / "preferences.json";
    EXPECT_EQ(platform::PreferenceFile::application().path(), file);
    // A second PreferenceFile object on the same path has to read the value from disk, not from
    // the application's instance.
    EXPECT_EQ(platform::PreferenceFile(file).find("AnalyticsID"), "replaced") << "not written to disk";
}

/// 8-4-4-4-12 upper-case hexadecimal digits, version 4, RFC 4122 variant.
bool is_random_uuid_text(const std::string& id)
{
    if (id.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    // Index 14 holds the version digit. Index 19 holds the variant, whose top bits are 10, hence
    // 8, 9, A or B.
    return id[14] == '4' && std::string("89AB").find(id[19]) != std::string::npos;
}

TEST(AnalyticsIdentity, CreateUuidGivesDistinctUpperCaseRandomUuidsAndStoresNothing)
{
    // Compared with the value found now, not with nullopt, because the other test may already have
    // stored one.
    const auto stored = find("Talsen", "AnalyticsID");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const auto id = create_uuid();
        ASSERT_TRUE(is_random_uuid_text(id)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so 100 entries mean that no two ids were equal.
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(find("Talsen", "AnalyticsID"), stored);
}

} // namespace
} // namespace qoru::segment::uuid
