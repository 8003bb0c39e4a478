// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Session.h"
#include "AccountTestFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace qoru::connect::testing {
namespace {

// Drives a Session through browser sign-in, refresh-token sign-in, logout and account deletion
// against the simulated cloud. A browser sign-in runs from startLogin through the redirect into
// authenticate; the session then fetches the user info, validates a token, and hands error,
// profile and refresh token to the callback. Recorders keep the arguments and the thread of a
// callback, and wait gives the arguments back to the test. Failures are forced by scripting a
// single endpoint, after which the tests check the reported error, the requests that were made and
// whether a user is still signed in.
const char* const invented_profile
    = R"({"sub":"0b7e-sub","email":"rin@example.invalid","email_verified":"true",
    "given_name":"Rin","family_name":"Okabe","username":"signin-name","custom:country_code":"NZ"})";

class SessionSignIn : public SessionTest {
protected:
    // The account ID differs on purpose from the profile's username, "signin-name", so a test can
    // tell which of them ends up in UserInfo::username.
    SessionSignIn()
    {
        cloud.setUserInfo(invented_profile);
        cloud.setAccountId("acct-7731");
    }

    // Keeps exact path matches in recorded order, so the size of the result counts the requests to
    // one endpoint.
    std::vector<sim::RecordedRequest> requestsTo(sim::SimService& service, const std::string& path)
    {
        std::vector<sim::RecordedRequest> found;
        for (const auto& request : service.requests()) {
            if (request.path == path) {
                found.push_back(request);
            }
        }
        return found;
    }
};

TEST_F(SessionSignIn, BrowserSignInReportsTheAccountIdAndTheRefreshToken)
{
    EXPECT_FALSE(session.authenticated());
    SignInRecorder signedIn;
    // Optional, so that a callback that never ran (no value) differs from one that ran and saw no
    // signed-in user (false).
    std::optional<bool> authenticatedInside;
    session.authenticate(browserRedirect(session.startLogin()),
        signedIn.callback([&] { authenticatedInside = session.authenticated(); }));
    const auto& [error, profile, refreshToken] = signedIn.wait();

    ASSERT_EQ(text_of(error), "");
    // The username comes from the validation reply and replaces the "signin-name" of the profile.
    EXPECT_EQ(profile.username, "acct-7731");
    EXPECT_EQ(profile.givenName, "Rin");
    EXPECT_TRUE(profile.emailVerified);
    EXPECT_TRUE(cloud.refreshTokenValid(refreshToken));
    EXPECT_EQ(authenticatedInside, true);
    EXPECT_NE(signedIn.thread(), std::this_thread::get_id());

    // The profile with the access token, then the validation with the other (ID) token.
    const auto profileRequests = requestsTo(cloud.signIn(), "/oauth2/userInfo");
    const auto validations = requestsTo(cloud.accountApi(), "/tokens/validate");
    ASSERT_EQ(profileRequests.size(), 1u);
    ASSERT_EQ(validations.size(), 1u);
    EXPECT_EQ(validations[0].header("Authorization").rfind("Bearer ", 0), 0u);
    EXPECT_NE(validations[0].header("Authorization"), profileRequests[0].header("Authorization"));
}

TEST_F(SessionSignIn, RefreshTokenSignInOfALaterRunGivesTheSameAccount)
{
    const auto first = signIn(session);
    ASSERT_EQ(text_of(std::get<0>(first)), "");

    // The refresh token is the one thing handed from the first session to this one, so an equal
    // profile must have been fetched anew.
    Session laterRun(EnvironmentType::PROD, redirect_uri);
    SignInRecorder signedIn;
    laterRun.startRefreshToken(std::get<2>(first), signedIn.callback());
    const auto& [error, profile, refreshToken] = signedIn.wait();
    ASSERT_EQ(text_of(error), "");
    EXPECT_EQ(profile, std::get<1>(first));
    EXPECT_FALSE(refreshToken.empty());
    EXPECT_TRUE(laterRun.authenticated());
}

TEST_F(SessionSignIn, AnEmptyRefreshTokenFailsOnTheCallingThreadAndKeepsTheUser)
{
    signIn();
    SignInRecorder signedIn;
    // A session already holding a refresh token refuses another refresh-token sign-in at once, too.
    for (const std::string token : { "", "some-stored-token" }) {
        // The recorder keeps calls from earlier rounds, so before is also the index of this
        // round's call: 0 for the empty token, 1 for the stored one.
        const std::size_t before = signedIn.count();
        session.startRefreshToken(token, signedIn.callback());
        // Checked ahead of wait, which would hide a callback that came late from another thread.
        ASSERT_EQ(signedIn.count(), before + 1) << "not called before returning: " << token;
        const auto& [error, profile, refreshToken] = signedIn.wait(before);
        EXPECT_NE(text_of(error), "");
        EXPECT_EQ(profile, UserInfo {});
        EXPECT_EQ(refreshToken, "");
        EXPECT_EQ(signedIn.thread(before), std::this_thread::get_id());
    }
    EXPECT_TRUE(session.authenticated());
}

TEST_F(SessionSignIn, AForeignRedirectFailsAtOnceAndKeepsTheUser)
{
    signIn();
    // Puts a sign-in in progress, so there is a state for the foreign one to differ from.
    session.startLogin();
    SignInRecorder signedIn;
    // The redirect also carries an error, but the state is judged first: the message expected
    // below is about the state, not about access_denied.
    session.authenticate(
        std::string(redirect_uri) + "?error=access_denied&state=someoneelse", signedIn.callback());
    ASSERT_EQ(signedIn.count(), 1u) << "not called before returning";
    EXPECT_EQ(signedIn.thread(), std::this_thread::get_id());
    EXPECT_EQ(text_of(std::get<0>(signedIn.wait())),
        "redirected URI parameter 'state' does not match the sign-in in progress.");
    EXPECT_TRUE(session.authenticated());
}

TEST_F(SessionSignIn, ATokenInTheRedirectDoesNotSignIn)
{
    // The service hands out a working access token in the redirect in place of a code.
    cloud.setLoginRedirectsWithToken(true);
    const auto [error, profile, refreshToken] = signIn(session);
    EXPECT_EQ(text_of(error),
        "redirected URI carries an 'access_token', which a sign-in that asked for a code does not take.");
    EXPECT_FALSE(session.authenticated());
    // Neither endpoint was asked, so the refusal rests on the redirect alone and the offered token
    // is never used.
    EXPECT_TRUE(requestsTo(cloud.signIn(), "/oauth2/token").empty());
    EXPECT_TRUE(requestsTo(cloud.signIn(), "/oauth2/userInfo").empty());
}

struct FailureCase {
    const char* name;
    bool atValidation; // else at the user-info request
    sim::ScriptedReply reply;
    std::optional<std::string> error; // nullopt: the sign-in succeeds; "": any error text
    // False where the user-info step fails, because the sign-in must stop there without validating
    // the token.
    bool validationSent;
};

// Changes nothing but the content type, so a case built with it differs from a good reply in that
// one respect.
sim::ScriptedReply with_type(sim::ScriptedReply reply, std::string contentType)
{
    reply.contentType = std::move(contentType);
    return reply;
}

class SessionPostSignIn : public SessionSignIn, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(SessionPostSignIn, OnlyExactRepliesCompleteTheSignIn)
{
    const FailureCase& test = GetParam();
    // Just one endpoint is scripted; the other keeps its default answer, so the outcome depends on
    // the scripted reply.
    if (test.atValidation) {
        cloud.accountApi().script("GET", "/tokens/validate", test.reply);
    } else {
        cloud.signIn().script("GET", "/oauth2/userInfo", test.reply);
    }
    const auto [error, profile, refreshToken] = signIn(session);
    EXPECT_EQ(requestsTo(cloud.accountApi(), "/tokens/validate").size(), test.validationSent ? 1u : 0u);
    // Tests whether an expected error exists at all; an empty string still counts as an expected
    // error.
    if (!test.error) {
        EXPECT_EQ(text_of(error), "");
        EXPECT_EQ(profile.username, "acct-7731");
        EXPECT_TRUE(session.authenticated());
        return;
    }
    ASSERT_TRUE(error);
    // An empty text leaves the wording open, while the empty profile, the empty token and the
    // signed-out state are still checked below.
    if (!test.error->empty()) {
        EXPECT_EQ(text_of(error), *test.error);
    }
    EXPECT_EQ(profile, UserInfo {});
    EXPECT_EQ(refreshToken, "");
    EXPECT_FALSE(session.authenticated());
}

// Good bodies with status 201 or 401 are here to show that the body does not make up for the
// status. The content type matters at one step only: text/plain fails the user info but passes
// validation. An empty 200 without a content type still signs in, since the username comes from
// validation.
INSTANTIATE_TEST_SUITE_P(Replies, SessionPostSignIn,
    ::testing::Values(FailureCase { "UserInfo500", false, sim::ScriptedReply::json(500, "{}"),
                          "Failed to retrieve user info!", false },
        FailureCase { "UserInfo201", false, sim::ScriptedReply::json(201, invented_profile),
            "Failed to retrieve user info!", false },
        FailureCase {
            "UserInfo204", false, sim::ScriptedReply::empty(204), "Failed to retrieve user info!", false },
        FailureCase { "UserInfoAsPlainText", false,
            with_type(sim::ScriptedReply::json(200, invented_profile), "text/plain"), "", false },
        FailureCase {
            "UserInfoWithoutContentType", false, sim::ScriptedReply::empty(200), std::nullopt, true },
        FailureCase { "Validation401", true, sim::ScriptedReply::json(401, R"({"data":{"id":"acct-7731"}})"),
            "Error fetching WQID", true },
        FailureCase { "Validation204", true, sim::ScriptedReply::empty(204), "Error fetching WQID", true },
        FailureCase { "ValidationAsPlainText", true,
            with_type(sim::ScriptedReply::json(200, R"({"data":{"id":"acct-7731"}})"), "text/plain"),
            std::nullopt, true },
        FailureCase { "ValidationIdAtTopLevel", true, sim::ScriptedReply::json(200, R"({"id":"acct-7731"})"),
            "/data/id field could not be located in validation response", true },
        FailureCase { "ValidationEmptyBody", true, sim::ScriptedReply::json(200, ""), "", true }),
    [](const auto& named) { return std::string(named.param.name); });

TEST_F(SessionSignIn, AFailedSignInDropsTheUserAnEarlierOneLeft)
{
    signIn();
    cloud.accountApi().script("GET", "/tokens/validate", sim::ScriptedReply::json(500, "{}"));
    const auto [error, profile, refreshToken] = signIn(session);
    EXPECT_EQ(text_of(error), "Error fetching WQID");
    // Unlike a redirect refused at once, this sign-in got as far as validation, so the earlier
    // user is gone when it fails.
    EXPECT_FALSE(session.authenticated());
}

TEST_F(SessionSignIn, LogoutAndDeletionEndTheSession)
{
    for (const bool deletion : { false, true }) {
        // The previous round ended the session, so the next one needs a new sign-in.
        signIn();
        CompletionRecorder ended;
        if (deletion) {
            session.deleteAccount(ended.callback());
        } else {
            session.logout(ended.callback());
        }
        EXPECT_EQ(text_of(std::get<0>(ended.wait())), "") << deletion;
        EXPECT_FALSE(session.authenticated()) << deletion;
    }
    // Two rounds ran but one deleted: a logout must not count as a deletion.
    EXPECT_EQ(cloud.deletionRequests(), 1);

    // Signed out already: refused as it starts, with the token state's error.
    CompletionRecorder refused;
    session.logout(refused.callback());
    EXPECT_NE(text_of(std::get<0>(refused.wait())), "");
}

TEST_F(SessionSignIn, AThrowingCallbackIsCalledOnceAndTheSessionStillWorks)
{
    SignInRecorder signedIn;
    // Throws an int, which a handler for std::exception alone would let through; the logout below
    // covers the ordinary exception type.
    session.authenticate(browserRedirect(session.startLogin()), signedIn.callback([] { throw 42; }));
    EXPECT_EQ(text_of(std::get<0>(signedIn.wait())), "");

    CompletionRecorder ended;
    session.logout(ended.callback([] { throw std::runtime_error("view is gone"); }));
    EXPECT_EQ(text_of(std::get<0>(ended.wait())), "");
    // The next operation completes normally, so both chains ended without a second call.
    signIn();
    // Counted after another full sign-in, which gives a wrongly repeated call time to show up.
    EXPECT_EQ(signedIn.count(), 1u);
    EXPECT_EQ(ended.count(), 1u);
}

TEST(SessionThreadPool, IsSizedAtStartUpAndLaterCallsAreHarmless)
{
    EXPECT_TRUE(Session::initializeThreadPool());
    EXPECT_TRUE(Session::initializeThreadPool());
}

TEST(SessionEnvironment, AnInvalidTypeBuildsNoSession)
{
    // The cast gets a value past the compiler that the constructor itself has to refuse.
    EXPECT_THROW(Session(static_cast<EnvironmentType>(3), redirect_uri), std::logic_error);
}

} // namespace
} // namespace qoru::connect::testing
