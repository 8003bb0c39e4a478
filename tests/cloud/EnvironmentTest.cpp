// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Environment.h"
#include "cloud/ServiceSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qoru::connect {
namespace {

// Checks that an environment is built from the installed ServiceSettings of its type and that base
// and path are joined with one slash. The fixture installs three sets of made-up hosts from this
// helper, each marked with its tag, so a value taken from the wrong set shows up in the
// comparison. Installed settings are shared by all tests here, which is why the fixture puts the
// defaults back and the defaults test installs them itself. The last test fills an Environment by
// hand and needs no settings.
EnvironmentSettings hosts(const std::string& tag, const std::string& port = "")
{
    return EnvironmentSettings { tag + "clientid0000000000000000", "https://signin." + tag + ".test" + port,
        "https://api." + tag + ".test" + port, "https://users." + tag + ".test" + port,
        "https://products." + tag + ".test" + port };
}

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServiceSettings settings = ServiceSettings::defaults();
        // One set has an unusual port, one has none and one names 443, the HTTPS default. The
        // tests expect each address back exactly as written, so a port must be neither lost nor
        // tidied away.
        settings.qa = hosts("qa", ":8443");
        settings.active = hosts("active");
        settings.prod = hosts("prod", ":443");
        ServiceSettings::install(settings);
    }
    // Without this the made-up hosts would stay installed for whichever test runs next in the same
    // process.
    void TearDown() override { ServiceSettings::install(ServiceSettings::defaults()); }
};

struct TypeCase {
    const char* name;
    EnvironmentType type;
    // A pointer to the member instead of the values, because the cases are created before SetUp()
    // installs the settings they are compared with.
    EnvironmentSettings ServiceSettings::*expected;
};

// GoogleTest finds this by its name and signature and prints the case name; otherwise it would
// show the raw bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnvironmentPerType : public EnvironmentTest, public ::testing::WithParamInterface<TypeCase> { };

TEST_P(EnvironmentPerType, TakesItsOwnSettingsAndTheFixedPaths)
{
    // Read from the installed settings at run time. The dot before expected binds tighter than
    // ".*", so the member pointer is fetched first and then applied.
    const EnvironmentSettings& expected = (*ServiceSettings::current()).*GetParam().expected;
    const Environment environment = make_environment(GetParam().type);

    EXPECT_EQ(environment.client_id, expected.client_id);
    EXPECT_EQ(environment.auth_base_uri, expected.auth_base_uri);
    EXPECT_EQ(environment.api_base_uri, expected.api_base_uri);
    EXPECT_EQ(environment.user_service_base_uri, expected.user_service_base_uri);
    EXPECT_EQ(environment.login_path, "login");
    EXPECT_EQ(environment.token_path, "oauth2/token");
    EXPECT_EQ(environment.user_info_path, "oauth2/userInfo");
    EXPECT_EQ(environment.logout_path, "logout");
    EXPECT_EQ(environment.validate_token_path, "tokens/validate");
    EXPECT_EQ(environment.delete_user_path, "request-user-deletion");

    // The installed bases have no slash at the end, so the join has to supply it.
    EXPECT_EQ(environment.auth_uri(), expected.auth_base_uri + "/login");
    EXPECT_EQ(environment.token_uri(), expected.auth_base_uri + "/oauth2/token");
    EXPECT_EQ(vael::base_uri(GetParam().type), expected.product_api_base_uri);
    EXPECT_EQ((vael::base_uri(GetParam().type) + "/vael-backup/list").find("//", 8), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Types, EnvironmentPerType,
    ::testing::Values(TypeCase { "QA", EnvironmentType::QA, &ServiceSettings::qa },
        TypeCase { "ACTIVE", EnvironmentType::ACTIVE, &ServiceSettings::active },
        TypeCase { "PROD", EnvironmentType::PROD, &ServiceSettings::prod }),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EnvironmentTest, InvalidTypesAreRejected)
{
    // Values on both sides of the valid range, cast to the type as a damaged setting might be.
    for (const int value : { 3, -1, 255 }) {
        const auto type = static_cast<EnvironmentType>(value);
        try {
            make_environment(type);
            ADD_FAILURE() << "make_environment accepted " << value;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(
                error.what(), "talsen-connect: make_environment: cognito_base_uri: invalid environment");
        }
        // A block of its own: the exception expected above would otherwise skip this call.
        try {
            vael::base_uri(type);
            ADD_FAILURE() << "base_uri accepted " << value;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Unknown environment type!");
        }
    }
}

TEST(EnvironmentDefaults, NameNoRealServiceAndStillJoinWithOneSlash)
{
    // This test does not use the fixture, so it sets up the defaults itself and does not depend on
    // the test order.
    ServiceSettings::install(ServiceSettings::defaults());
    for (const auto type : { EnvironmentType::QA, EnvironmentType::ACTIVE, EnvironmentType::PROD }) {
        const Environment environment = make_environment(type);
        EXPECT_TRUE(environment.client_id.empty());
        for (const std::string& base : { environment.auth_base_uri, environment.api_base_uri,
                 environment.user_service_base_uri, vael::base_uri(type) }) {
            EXPECT_EQ(base.rfind("https://", 0), 0u) << base;
            // The top-level domain ".invalid" is reserved and never resolves, so an unconfigured
            // build cannot reach a real host.
            EXPECT_NE(base.find(".invalid"), std::string::npos) << base;
        }
        EXPECT_EQ(environment.token_uri(), environment.auth_base_uri + "/oauth2/token");
    }
    // Even the placeholder hosts differ between types, so a mix-up would be noticed with the
    // defaults too.
    EXPECT_NE(make_environment(EnvironmentType::QA).auth_base_uri,
        make_environment(EnvironmentType::PROD).auth_base_uri);
}

TEST(EnvironmentEndpoints, JoinBaseAndPathWithExactlyOneSlash)
{
    struct Case {
        const char* base;
        const char* login;
        const char* token;
    };
    // The second case ends in a slash and must give the same result as the first; the third has a
    // port, after which the slash is still added.
    for (const Case& c :
        { Case { "https://signin.test", "https://signin.test/login", "https://signin.test/oauth2/token" },
            Case { "https://signin.test/", "https://signin.test/login", "https://signin.test/oauth2/token" },
            Case { "https://127.0.0.1:4443", "https://127.0.0.1:4443/login",
                "https://127.0.0.1:4443/oauth2/token" } }) {
        Environment environment;
        environment.auth_base_uri = c.base;
        environment.login_path = "login";
        environment.token_path = "oauth2/token";
        EXPECT_EQ(environment.auth_uri(), c.login) << c.base;
        EXPECT_EQ(environment.token_uri(), c.token) << c.base;
    }
}

} // namespace
} // namespace qoru::connect
