// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/ServiceSettings.h"

#include "../base/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace qoru::connect {
namespace {

using testing::ScopedEnv;

// Checks how service settings are read from JSON text and from a file named by the environment or
// found under the user's configuration directory. Parsing starts from the defaults, so a test
// expects the defaults plus the keys it set, and a refused value shows up as an entry in problems
// while its default stays. The file tests steer the lookup through environment variables.
ServiceSettings parse(const std::string& text, std::vector<std::string>& problems)
{
    return ServiceSettings::parse(text, ServiceSettings::defaults(), problems);
}

TEST(ServiceSettings, FileValuesOverrideTheDefaultsKeyByKey)
{
    std::vector<std::string> problems;
    const ServiceSettings settings = parse(R"({
        "environments": {
            "PROD": {"client_id": "abcdefghijklmnopqrstuvwxyz", "auth_base_uri": "https://127.0.0.1:40001",
                     "api_base_uri": "https://API.Example.test/", "user_service_base_uri": "https://users.test",
                     "product_api_base_uri": "https://127.0.0.1:40004"},
            "QA": {"auth_base_uri": "https://signin.qa.test"}},
        "analytics_base_uri": "https://127.0.0.1:40005", "support_email": "help@example.test",
        "ca_file": "/tmp/ca.pem"})",
        problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(problems.empty()) << problems.front();

    ServiceSettings expected = ServiceSettings::defaults();
    expected.prod = { "abcdefghijklmnopqrstuvwxyz", "https://127.0.0.1:40001", "https://api.example.test",
        "https://users.test", "https://127.0.0.1:40004" };
    expected.qa.auth_base_uri = "https://signin.qa.test";
    expected.analytics_base_uri = "https://127.0.0.1:40005";
    expected.support_email = "help@example.test";
    expected.ca_file = "/tmp/ca.pem";
    EXPECT_EQ(settings, expected);
}

struct BadValue {
    const char* name;
    const char* json;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in BadValue's
// namespace; a failing case then shows its JSON.
void PrintTo(const BadValue& c, std::ostream* os)
{
    *os << c.json;
}

class ServiceSettingsRejects : public ::testing::TestWithParam<BadValue> { };

TEST_P(ServiceSettingsRejects, ABadValueKeepsTheDefaultAndSaysWhy)
{
    std::vector<std::string> problems;
    const ServiceSettings settings = parse(GetParam().json, problems);
    EXPECT_EQ(settings, ServiceSettings::defaults());
    EXPECT_EQ(problems.size(), 1u);
}

// The lambda turns name into the test's suffix, so names must be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Values, ServiceSettingsRejects,
    ::testing::Values(
        BadValue { "PlainHttp", R"({"environments": {"PROD": {"auth_base_uri": "http://signin.test"}}})" },
        BadValue { "BaseWithPath", R"({"environments": {"PROD": {"api_base_uri": "https://api.test/v2"}}})" },
        BadValue { "BaseWithQuery", R"({"environments": {"QA": {"api_base_uri": "https://api.test?x=1"}}})" },
        BadValue { "BaseWithUserInfo", R"({"analytics_base_uri": "https://user:pw@analytics.test"})" },
        BadValue { "NotAUri", R"({"environments": {"ACTIVE": {"auth_base_uri": "https://exa mple"}}})" },
        BadValue { "NoHost", R"({"environments": {"ACTIVE": {"auth_base_uri": "https://"}}})" },
        BadValue { "NumberForText", R"({"support_email": 12})" },
        BadValue { "ClientIdWithSpace", R"({"environments": {"PROD": {"client_id": "abc def"}}})" },
        BadValue { "EnvironmentNotObject", R"({"environments": {"PROD": "https://x.test"}})" },
        BadValue { "EnvironmentsNotObject", R"({"environments": []})" },
        BadValue { "NotJson", R"({"environments": )" }, BadValue { "NotAnObject", R"(["https://x.test"])" }),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ServiceSettings, LoadReadsTheFileNamedByTheEnvironment)
{
    // mkstemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/vael-services-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(path) << R"({"environments": {"PROD": {"auth_base_uri": "https://127.0.0.1:1"}},
                               "analytics_base_uri": "ftp://nope"})";
    const ScopedEnv file("VAEL_SERVICES_FILE", path);
    EXPECT_EQ(ServiceSettings::user_file_path(), path);
    const ServiceSettings loaded = ServiceSettings::load();
    EXPECT_EQ(loaded.prod.auth_base_uri, "https://127.0.0.1:1");
    // The refused ftp address falls back by itself; the good value from the same file is kept.
    EXPECT_EQ(loaded.analytics_base_uri, ServiceSettings::defaults().analytics_base_uri);

    std::remove(path);
    // The variable still names the deleted file, so a missing file must give plain defaults.
    EXPECT_EQ(ServiceSettings::load(), ServiceSettings::defaults());
}

TEST(ServiceSettings, UserFileLivesUnderTheXdgConfigHome)
{
    const ScopedEnv file("VAEL_SERVICES_FILE", nullptr);
    const ScopedEnv home("HOME", "/home/someone");
    {
        const ScopedEnv config("XDG_CONFIG_HOME", "/home/someone/.cfg");
        // An absolute XDG_CONFIG_HOME takes precedence over HOME.
        EXPECT_EQ(ServiceSettings::user_file_path(), "/home/someone/.cfg/TalsenVael/services.json");
    }
    // A relative value is not an XDG base directory and is ignored.
    const ScopedEnv config("XDG_CONFIG_HOME", "relative");
    EXPECT_EQ(ServiceSettings::user_file_path(), "/home/someone/.config/TalsenVael/services.json");
}

} // namespace
} // namespace qoru::connect
