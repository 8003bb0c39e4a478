// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SignInRedirect.h"

#include <gtest/gtest.h>

namespace qoru::vael::ui {
namespace {

    // Runs a table of argument lists through sign_in_redirect and checks which of them come back
    // as a redirect. A row holds the arguments and whether a result is expected. The fixture has
    // no state of its own, so one test body serves the whole table and the rows do not depend on
    // one another. Three rows are accepted; the refused ones mostly take an accepted address and
    // change one thing in it.
    struct RedirectCase {
        const char* name;
        std::vector<std::string> arguments;
        bool passed;

        // GoogleTest finds this by argument-dependent lookup and prints the row's name in a
        // failure; without it the struct would be shown as raw bytes.
        friend void PrintTo(const RedirectCase& c, std::ostream* out) { *out << c.name; }
    };

    class SignInRedirectTest : public ::testing::TestWithParam<RedirectCase> { };

    TEST_P(SignInRedirectTest, PassesOnlyTheRedirect)
    {
        const auto& c = GetParam();
        const auto redirect = sign_in_redirect(c.arguments);
        // An ASSERT, because a row that is wrongly refused must end the test here, before the
        // empty optional is dereferenced.
        ASSERT_EQ(redirect.has_value(), c.passed);
        if (c.passed) {
            EXPECT_EQ(*redirect, c.arguments.front()); // unchanged
        }
    }

    // The code alone has the maximum length, so the address around it puts the "TooLong" row over
    // the limit while its form stays valid. The parentheses matter: braces would make a list of
    // characters.
    const std::string longCode(signInRedirectMaximumLength, 'a');

    // The lambda at the end turns the row names into test names, so they must be unique and free
    // of blanks and punctuation.
    INSTANTIATE_TEST_SUITE_P(Arguments, SignInRedirectTest,
        ::testing::Values(RedirectCase { "Redirect", { "talsenvael://loggedin?code=A1b2-C3&state=xyz_~." }, true },
            RedirectCase { "StateFirst", { "talsenvael://loggedin?state=s&code=c" }, true },
            RedirectCase { "MoreParameters", { "talsenvael://loggedin?code=c&state=s&session_state=q%2Bz" }, true },
            RedirectCase { "NoArguments", {}, false },
            RedirectCase { "TwoArguments", { "talsenvael://loggedin?code=c&state=s", "--other" }, false },
            RedirectCase { "EmptyArgument", { "" }, false },
            RedirectCase { "NoCode", { "talsenvael://loggedin?state=s" }, false },
            RedirectCase { "NoState", { "talsenvael://loggedin?code=c" }, false },
            RedirectCase { "EmptyCode", { "talsenvael://loggedin?code=&state=s" }, false },
            RedirectCase { "BareState", { "talsenvael://loggedin?code=c&state" }, false },
            RedirectCase { "TwoCodes", { "talsenvael://loggedin?code=c&code=d&state=s" }, false },
            RedirectCase { "NoQuery", { "talsenvael://loggedin" }, false },
            RedirectCase { "OtherScheme", { "https://loggedin?code=c&state=s" }, false },
            RedirectCase { "UpperCaseScheme", { "TALSENVAEL://loggedin?code=c&state=s" }, false },
            RedirectCase { "OtherHost", { "talsenvael://loggedout?code=c&state=s" }, false },
            RedirectCase { "LongerHost", { "talsenvael://loggedin.example.com?code=c&state=s" }, false },
            RedirectCase { "UserInfo", { "talsenvael://loggedin@example.com?code=c&state=s" }, false },
            RedirectCase { "Path", { "talsenvael://loggedin/x?code=c&state=s" }, false },
            RedirectCase { "Fragment", { "talsenvael://loggedin?code=c&state=s#f" }, false },
            RedirectCase { "Blank", { "talsenvael://loggedin?code=c d&state=s" }, false },
            RedirectCase { "LineBreak", { "talsenvael://loggedin?code=c&state=s\n--flag" }, false },
            RedirectCase { "Quote", { "talsenvael://loggedin?code=c\"&state=s" }, false },
            RedirectCase { "TooLong", { "talsenvael://loggedin?state=s&code=" + longCode }, false },
            RedirectCase { "CommandLineFlag", { "--help" }, false }),
        [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace qoru::vael::ui
