// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/AuthError.h"

#include <gtest/gtest.h>

namespace qoru::connect::auth {
namespace {

// Passes redirect addresses to get_auth_error and checks the text a user would see, or that there
// is none. An ordinary failure puts the service's words between this prefix and the postfix, while
// an existing account gets a message of its own. Where the service's words contain the pending
// sign-in's state, a placeholder has to replace it, so several cases are templates that with_state
// fills in twice: with the real state for the request and with the placeholder for the expected
// text.
const std::string prefix = "The login process could not be completed.\n\n";
const std::string postfix = "\n\nPlease try again or contact Talsen Support if you continue to have trouble.";

// The state of the sign-in in progress in these cases: 32 letters and digits, as the sign-in makes.
const std::string pending = "Q7fz0LmW3xKc9TbN2hVy5RpA8dGs1JeU";

// Uses the pending state unless a case passes another, so most cases run as if a sign-in were in
// progress.
boost::optional<std::string> error_of(const std::string& url, const std::string& state = pending)
{
    return get_auth_error(web::uri(url), state);
}

// `text` with every "{state}" replaced by `state`.
std::string with_state(std::string text, const std::string& state)
{
    // The 7 below is the length of "{state}". Each search resumes after the inserted text, so a
    // replacement that itself contained the marker could not make the loop run forever.
    for (auto at = text.find("{state}"); at != std::string::npos;
         at = text.find("{state}", at + state.size()))
        text.replace(at, 7, state);
    return text;
}

struct MiddleCase {
    const char* name;
    const char* query;
    // The part expected between prefix and postfix, after any decoding.
    const char* middle;
};

// Shows the query in a failure message, as the name alone does not tell what was sent.
void PrintTo(const MiddleCase& c, std::ostream* os)
{
    *os << c.query;
}

class AuthErrorText : public ::testing::TestWithParam<MiddleCase> { };

TEST_P(AuthErrorText, SitsBetweenPrefixAndPostfix)
{
    // The query is appended as it stands, so each case has to supply its own escaping.
    const auto text = error_of(std::string("talsenvael://loggedin?") + GetParam().query);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, prefix + GetParam().middle + postfix);
}

// In a description, plus signs become spaces before percent escapes are decoded; otherwise a%2Bb
// would end as "a b" and not "a+b". The error code is shown undecoded. PreSignUp alone, or in
// another case, does not select the existing-account message.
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

// The service may quote anything of the redirect in its error texts, the sign-in's state included; the
// text shown and logged keeps the service's words and never the state.
class AuthErrorTextNamingTheState : public ::testing::TestWithParam<MiddleCase> { };

TEST_P(AuthErrorTextNamingTheState, KeepsTheWordsAndHidesTheState)
{
    // The request carries the real state, while the expected text below is filled with
    // hidden_state_text.
    const auto text = error_of(with_state(std::string("talsenvael://loggedin?") + GetParam().query, pending));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, prefix + with_state(GetParam().middle, hidden_state_text) + postfix);
    // Checked separately, so the test would still fail if the placeholder itself contained the
    // state.
    EXPECT_EQ(text->find(pending), std::string::npos);
}

// The state is matched as a substring, so it is also hidden inside a word and twice in a row.
// %51%37 decodes to Q7, the state's first two characters, so hiding has to come after decoding.
INSTANTIATE_TEST_SUITE_P(Redirects, AuthErrorTextNamingTheState,
    ::testing::Values(MiddleCase { "ErrorIsTheState", "error={state}&state={state}", "{state}" },
        MiddleCase { "DescriptionQuotesIt", "error_description=bad+state+{state}+given&state={state}",
            "bad state {state} given" },
        MiddleCase { "BothQuoteIt", "error={state}&error_description=for+{state}&state={state}",
            "for {state} ({state})" },
        MiddleCase { "TwiceInARow", "error_description={state}{state}", "{state}{state}" },
        // The description is decoded before it is shown: an escaped state is the state too.
        MiddleCase {
            "DescriptionEscapesIt", "error_description=%51%37fz0LmW3xKc9TbN2hVy5RpA8dGs1JeU", "{state}" },
        MiddleCase { "InsideAWord", "error=x{state}y", "x{state}y" }),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(AuthError, WithoutASignInInProgressNothingIsHidden)
{
    EXPECT_EQ(error_of("talsenvael://loggedin?error=access_denied", "").value_or(""),
        prefix + "access_denied" + postfix);
    // A part of the state is no state.
    EXPECT_EQ(error_of("talsenvael://loggedin?error=" + pending.substr(1)).value_or(""),
        prefix + pending.substr(1) + postfix);
}

TEST(AuthError, EmptyDescriptionStillFailsTheSignIn)
{
    // Spelled out because the blank line appears once here: prefix and postfix each bring two
    // newlines, so simply joining them would give four. value_or turns a missing text into a plain
    // mismatch.
    EXPECT_EQ(error_of("talsenvael://loggedin?error_description=").value_or(""),
        "The login process could not be completed.\n\nPlease try again or contact Talsen Support if you "
        "continue to have trouble.");
}

TEST(AuthError, NoErrorParametersMeansNoText)
{
    // A normal redirect, with a code and a state, must not be taken for a failure.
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
    // Counts bytes, not characters: the curly apostrophe takes three in UTF-8.
    ASSERT_EQ(friendly.size(), 202u);
    // Both words must be present, in either order, with or without an error code, and separated by
    // a plus sign or %20.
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
    // A lone percent sign after a valid escape, two digits that are not hexadecimal, and an escape
    // cut short after one digit. The address is also built inside the checked expression, so an
    // exception from that step would count as well.
    for (const char* description : { "50%25%", "bad%zz", "x%4" }) {
        EXPECT_THROW(error_of(std::string("talsenvael://loggedin?error_description=") + description),
            web::uri_exception)
            << description;
    }
}

} // namespace
} // namespace qoru::connect::auth
