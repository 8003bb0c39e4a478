// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AgreementConsent.h"

#include "app/VaelAnalytics.h"
#include "platform/PreferenceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace qoru::vael::ui {
namespace {

    // Checks that a recorded consent is found again by a later PreferenceFile on the same path,
    // and that a stored analytics identity does not count as consent. Each test works in its own
    // folder, which TearDown deletes once the test body's objects are gone.
    class AgreementConsentTest : public ::testing::Test {
    protected:
        void TearDown() override { std::filesystem::remove_all(folder); }

        // The process id and the test's name keep parallel runs apart. The path below is built
        // from this one, so this member must stay declared first.
        const std::filesystem::path folder = std::filesystem::temp_directory_path()
            / ("vael-consent-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::filesystem::path file = folder / "preferences.json";
    };

    TEST_F(AgreementConsentTest, IsRecordedAndKeptAcrossStarts)
    {
        {
            platform::PreferenceFile preferences(file);
            AgreementConsent consent(preferences);
            EXPECT_FALSE(consent.given());
            consent.record("1.5.0");
            EXPECT_TRUE(consent.given());
        }
        // The first PreferenceFile ended with its scope, so this one has to load the record
        // itself.
        platform::PreferenceFile later(file);
        EXPECT_TRUE(AgreementConsent(later).given());
        EXPECT_EQ(later.find(AgreementConsent::key), "1.5.0");
    }

    TEST_F(AgreementConsentTest, AnAnalyticsIdentityIsNoConsent)
    {
        platform::PreferenceFile preferences(file);
        preferences.set(analytics::VaelAnalytics::analyticsIdKey, "6A1F0E4C-0000-4000-8000-000000000001");
        preferences.set(AgreementConsent::key, "");
        EXPECT_FALSE(AgreementConsent(preferences).given());
    }

} // namespace
} // namespace qoru::vael::ui
