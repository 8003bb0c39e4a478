// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/AuthError.h"

#include <gtest/gtest.h>

namespace qoru::connect::auth {
namespace {

const std::string prefix = "The login process could not be completed.\n\n";
const std::string postfix = "\n\nPlease try again or contact Talsen Support if you continue to have trouble.";

boost::optional<std::string> error_of(const std::string& url)
{
    return get_auth_error(web::uri(url));
}

struct MiddleCase {
    const char* name;
    const char* query;
    const char* middle;
};

void PrintTo(const MiddleCase& c, std::ostream* os)
{
    *os << c.query;
}

class AuthErrorText : public ::testing::TestWithParam<MiddleCase> { };

TEST_P(AuthErrorText, SitsBetweenPrefixAndPostfix)
{
    const auto text = error_of(std::string("talsenvael://loggedin?") + GetParam().query);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, prefix + GetParam().middle + postfix);
}

INSTANTIATE_TEST_SUITE_P(Redirects, AuthErrorText,
    ::testing::Values(MiddleCase { "ErrorOnly", "error=access_denied", "access_denied" },
        MiddleCase { "DescriptionOnly", "error_description=Something+went+wrong", "Something went wrong" },
        MiddleCase { "Both", "error=invalid_request&error_description=Something+went+wrong",
            "Something went wrong (invalid_request)" },
        MiddleCase { "EscapedPercent", "error_description=100%25+done", "100% done" },
        MiddleCase { "EscapedPlusStaysPlus", "error_description=a%2Bb", "a+b" },
        MiddleCase { "ErrorCodeIsNotDecoded", "error=bad%2Bcode", "bad%2Bcode" },
        MiddleCase { "OnlyOneOfTheTwoWords", "error_description=PreSignUp+failed", "PreSignUp failed" },
        MiddleCase { "WordsInOtherCase", "error_description=presignup+UserExists", "presignup UserExists" }),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(AuthError, EmptyDescriptionStillFailsTheSignIn)
{
    EXPECT_EQ(error_of("talsenvael://loggedin?error_description=").value_or(""),
        "The login process could not be completed.\n\nPlease try again or contact Talsen Support if you "
        "continue to have trouble.");
}

TEST(AuthError, NoErrorParametersMeansNoText)
{
    EXPECT_FALSE(error_of("talsenvael://loggedin?code=abc&state=xyz").has_value());
    EXPECT_FALSE(error_of("talsenvael://loggedin").has_value());
    // The fragment is not where the service puts them, so it is not looked at.
    EXPECT_FALSE(error_of("talsenvael://loggedin?code=abc#error=access_denied").has_value());
}

TEST(AuthError, ExistingAccountGetsItsOwnMessageWhateverTheOrderOrCode)
{
    const std::string friendly
        = "Incorrect Login Method\n\nIt looks like you\xE2\x80\x99ve already created a Talsen "
          "Connect account using an alternate login method.\n\nPlease try again using the "
          "same login method that you created your account with.";
    ASSERT_EQ(friendly.size(), 202u);
    for (const char* query : { "error_description=PreSignUp+failed+with+error+UserExists.",
             "error=invalid_request&error_description=UserExists+in+PreSignUp",
             "error_description=PreSignUp%20UserExists" }) {
        const auto text = error_of(std::string("talsenvael://loggedin?") + query);
        ASSERT_TRUE(text.has_value()) << query;
        EXPECT_EQ(*text, friendly) << query;
    }
}

TEST(AuthError, InvalidPercentEscapeInTheDescriptionThrows)
{
    for (const char* description : { "50%25%", "bad%zz", "x%4" }) {
        EXPECT_THROW(error_of(std::string("talsenvael://loggedin?error_description=") + description),
            web::uri_exception)
            << description;
    }
}

} // namespace
} // namespace qoru::connect::auth
