// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/AuthState.h"
#include "../base/LogCapture.h"
#include "OAuthTestFixture.h"
#include "cloud/OAuth2Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <vector>

namespace qoru::connect::testing {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// Runs AuthState against a simulated sign-in cloud and checks what it hands out, keeps, forgets
// and logs. A test starts a login, feeds the resulting redirect to authenticate() and then asks
// for clients; replies are scripted where a refresh, sign-out or deletion has to go a certain way.
// Time comes from a clock that the tests move by hand, so token expiry needs no waiting. Misuse
// and foreign redirects are thrown by the call itself, while failures of the exchange with the
// service come back through the returned task.
class AuthStateTest : public OAuthTest {
protected:
    // The clock of the refresh rule: a fixed start moved on by the test.
    const TimePoint start = TimePoint(std::chrono::seconds(1'900'000'000));
    // Atomic, so that a task thread may read the clock while the test thread moves it. It and
    // start are declared before state because members are built in this order and destroyed in
    // reverse: the clock's lambda then finds both alive for as long as state exists.
    std::atomic<std::int64_t> elapsed { 0 };
    AuthState state { environment, redirect_uri,
        [this] { return start + std::chrono::seconds(elapsed.load()); } };

    // A complete browser sign-in against the sign-in service.
    void signIn()
    {
        // A failed exchange arrives as the task's value, not as an exception from get(); a null
        // pointer means success. The ASSERT lines leave only this helper, so the calling test runs
        // on after a failed sign-in.
        const std::exception_ptr error = state.authenticate(browserRedirect(state.startLogin())).get();
        ASSERT_FALSE(error) << text_of(error);
        ASSERT_TRUE(state.authenticated());
    }

    // Sends one GET with an authorized client and returns the bearer the service saw.
    std::string bearerSent(const AuthorizedClient& client, sim::SimService& service, const std::string& path)
    {
        // Clearing first makes the last recorded request the one sent here. The reply's status is
        // not looked at, so callers may use a path the service does not know; an empty result
        // means that no request arrived.
        service.clearRequests();
        web::http::client::http_client http(client.baseUri, client.config);
        whole_reply(http.request(web::http::methods::GET, path)).get();
        const auto requests = service.requests();
        return requests.empty() ? std::string() : requests.back().header("Authorization");
    }
};

TEST_F(AuthStateTest, BrowserSignInGivesClientsCarryingTheAccessOrTheIdToken)
{
    signIn();
    ASSERT_TRUE(state.refreshToken());
    EXPECT_TRUE(cloud.refreshTokenValid(*state.refreshToken()));

    // Empty base: the sign-in service with the access token, which its profile endpoint accepts.
    const AuthorizedClient signInClient = state.makeClient("", false).get();
    EXPECT_EQ(signInClient.baseUri.to_string(), environment.auth_base_uri + "/");
    web::http::client::http_client profile(signInClient.baseUri, signInClient.config);
    EXPECT_EQ(
        whole_reply(profile.request(web::http::methods::GET, environment.user_info_path)).get().status_code(),
        200);

    // The account API only takes the ID token.
    const AuthorizedClient apiClient = state.makeClient(environment.api_base_uri, true).get();
    web::http::client::http_client api(apiClient.baseUri, apiClient.config);
    EXPECT_EQ(whole_reply(api.request(web::http::methods::GET, environment.validate_token_path))
                  .get()
                  .status_code(),
        200);
    // The two clients must not share a bearer. Two requests that both lacked the header would give
    // two empty strings and fail here as well.
    EXPECT_NE(
        bearerSent(apiClient, cloud.accountApi(), "/x"), bearerSent(signInClient, cloud.signIn(), "/x"));
}

TEST_F(AuthStateTest, NothingIsHandedOutBeforeASignIn)
{
    for (const bool useIdToken : { false, true }) {
        try {
            // The exception is expected from the call itself, before there is a task, so get() is
            // not needed to see it.
            state.makeClient("", useIdToken);
            ADD_FAILURE() << "made a client without a sign-in";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(),
                "talsen-connect: AuthState: must be authenticated before you can create a client!");
        }
    }
    EXPECT_THROW(state.logout(), std::logic_error);
    EXPECT_THROW(state.deleteAccount(), std::logic_error);
}

TEST_F(AuthStateTest, AnErrorRedirectFailsWithTheUsersTextAndSendsNoTokenRequest)
{
    // The redirect has to carry the state of the login just started. With another one it would be
    // refused as foreign and the error text would never be built.
    const std::string pendingState = query_of(state.startLogin()).at("state");
    const auto error = state
                           .authenticate(std::string(redirect_uri) + "?error=access_denied&state="
                               + pendingState + "&error_description=Not+today")
                           .get();
    // Here the failure is the task's value: a matching redirect is taken, even though it reports
    // an error. The "+" in the description reaches the user as a space.
    ASSERT_TRUE(error);
    EXPECT_EQ(text_of(error),
        "The login process could not be completed.\n\nNot today (access_denied)\n\nPlease try again or "
        "contact "
        "Talsen Support if you continue to have trouble.");
    EXPECT_TRUE(tokenRequests().empty());
    EXPECT_FALSE(state.authenticated());
}

struct ForeignRedirectCase {
    const char* name;
    // The query after the redirect URI and "?"; "{old}" becomes the state of an earlier sign-in.
    std::string query;
    // Expected twice: as the exception's what() and, after a fixed prefix, as the one log line.
    std::string text;
};

class ForeignRedirectTest : public AuthStateTest,
                            public ::testing::WithParamInterface<ForeignRedirectCase> { };

// A redirect that does not belong to the pending login must change nothing, so the test first
// builds a state worth protecting: a signed-in account, a login that was replaced, and a login
// still pending.
TEST_P(ForeignRedirectTest, IsLoggedAndIgnoredWhateverItCarries)
{
    const ForeignRedirectCase& c = GetParam();
    signIn();
    const std::string refresh = *state.refreshToken();
    const std::string firstState = query_of(state.startLogin()).at("state");
    // Starting a second login makes firstState outdated; only pendingState would now be accepted.
    const std::string pendingState = query_of(state.startLogin()).at("state");
    std::string query = c.query;
    // Each round replaces the five characters of "{old}" and searches again from the front. It
    // ends because a replaced marker is gone, provided the state itself does not contain one.
    for (auto at = query.find("{old}"); at != std::string::npos; at = query.find("{old}")) {
        query.replace(at, 5, firstState);
    }
    // Counted after signIn(), which made an exchange of its own, so that only requests caused by
    // the redirect would show up as a difference.
    const std::size_t exchanges = tokenRequests().size();

    // Capturing starts only now, which keeps lines from the sign-in out of the exact count of one
    // below.
    qoru::testing::LogCapture log;
    try {
        state.authenticate(std::string(redirect_uri) + "?" + query);
        ADD_FAILURE() << "the redirect was taken";
    } catch (const oauth2::foreign_redirect& refused) {
        EXPECT_EQ(std::string(refused.what()), c.text);
    }
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "warning talsen-connect: sign-in redirect ignored: " + c.text);
    // Neither state value may appear in the texts, not even the outdated one that some queries
    // carry.
    for (const std::string& text : { std::string(c.text), lines[0] }) {
        for (const std::string& secret : { firstState, pendingState }) {
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
    }
    // The account signed in before is untouched, and nothing went to the service.
    EXPECT_EQ(tokenRequests().size(), exchanges);
    EXPECT_TRUE(state.authenticated());
    EXPECT_EQ(state.refreshToken().value_or(""), refresh);
}

// Shared by the four cases whose redirect has a state that is present but not the pending one.
const std::string other_state = "redirected URI parameter 'state' does not match the sign-in in progress.";

// The kind of redirect must not matter: errors, codes and tokens are refused alike when the state
// is wrong. The last two cases fail earlier, while being read. In "NoUri" the space and brace are
// illegal in a URI, and in "BadEscapeInTheDescription" the "%" is followed by "&" instead of two
// hex digits.
INSTANTIATE_TEST_SUITE_P(Redirects, ForeignRedirectTest,
    ::testing::Values(
        ForeignRedirectCase { "ErrorWithAnotherState",
            "error=access_denied&error_description=Sign+in+again&state=someoneelse", other_state },
        ForeignRedirectCase { "ErrorOfAnEarlierSignIn", "error=access_denied&state={old}", other_state },
        ForeignRedirectCase {
            "ErrorWithoutState", "error=access_denied", "parameter 'state' missing from redirected URI." },
        ForeignRedirectCase { "CodeWithAnotherState", "code=planted&state=someoneelse", other_state },
        ForeignRedirectCase {
            "TokenWithAnotherState", "access_token=planted&state=someoneelse", other_state },
        // The URI library's own refusal would quote the whole URL.
        ForeignRedirectCase { "NoUri", "code=a b}&state={old}", "redirected URI is not a valid URI." },
        ForeignRedirectCase { "BadEscapeInTheDescription", "error=x&error_description=100%&state={old}",
            "redirected URI has a parameter that is not validly percent-encoded." }),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(AuthStateTest, ARedirectBeforeAnySignInIsIgnored)
{
    // The first query has an empty state. It must not pass as equal to the state of a login that
    // was never started.
    for (const std::string query : { "error=access_denied&state=", "code=planted&state=x" }) {
        try {
            state.authenticate(std::string(redirect_uri) + "?" + query);
            ADD_FAILURE() << "taken: " << query;
        } catch (const oauth2::foreign_redirect& refused) {
            EXPECT_STREQ(refused.what(), "redirected URI received before a sign-in was started.");
        }
    }
    EXPECT_TRUE(tokenRequests().empty());
    EXPECT_FALSE(state.authenticated());
}

TEST_F(AuthStateTest, SilentSignInKeepsTheStoredRefreshTokenAndRefusesASecond)
{
    // An empty token is refused at once, and the refusal must not block the sign-ins that follow.
    EXPECT_THROW(state.startRefreshToken(""), std::invalid_argument);
    signIn();
    const std::string refresh = *state.refreshToken();
    // A second AuthState takes over the token, as a new session would with a stored one. It gets
    // no test clock, so it runs on its default.
    AuthState silent(environment, redirect_uri);
    const auto error = silent.startRefreshToken(refresh).get();
    ASSERT_FALSE(error) << text_of(error);
    EXPECT_TRUE(silent.authenticated());
    // The service sends no refresh token back on a refresh; the one in use stays.
    EXPECT_EQ(silent.refreshToken().value_or(""), refresh);
    // The body is compared whole, so the order of the fields and the empty client_secret are both
    // fixed. The tokens are inserted unescaped, which works as long as they contain nothing that
    // needs form encoding.
    EXPECT_EQ(tokenRequests().back().body,
        "grant_type=refresh_token&refresh_token=" + refresh + "&client_id=" + environment.client_id
            + "&client_secret=");
    // Asking for the ID token shows that the refresh reply delivered one: this instance never saw
    // the browser sign-in.
    EXPECT_TRUE(silent.makeClient("", true).get().config.oauth2());
    try {
        // The first silent sign-in succeeded, so the instance is in use and a further start is
        // refused by the call itself, without a task.
        silent.startRefreshToken(refresh);
        ADD_FAILURE() << "a second silent sign-in was started";
    } catch (const std::logic_error& failure) {
        EXPECT_STREQ(
            failure.what(), "talsen-connect AuthState::startRefreshToken session already in progress");
    }
}

TEST_F(AuthStateTest, AFailedSilentSignInLeavesTheStateSignedOutAndClean)
{
    // The simulator does not know this token, and its reply has no access token. The parse failure
    // is returned as the task's value.
    const auto error = state.startRefreshToken("refresh-revoked").get();
    ASSERT_TRUE(error);
    EXPECT_NE(text_of(error).find("response json contains no 'access_token'"), std::string::npos);
    EXPECT_FALSE(state.authenticated());
    EXPECT_FALSE(state.refreshToken());
    EXPECT_FALSE(state.refreshTokenThresholdTime());
    // A second attempt may start at once, and so may a browser sign-in after it.
    std::optional<pplx::task<std::exception_ptr>> again;
    // The optional lets the task be assigned inside the macro and used after it. The ASSERT below
    // guards the dereference in case the call did throw.
    EXPECT_NO_THROW(again = state.startRefreshToken("refresh-revoked-too"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->get());
    signIn();
}

struct RefreshCase {
    const char* name;
    // Seconds; a negative value makes the test expect no threshold at all.
    std::int64_t lifetime;
    // Seconds from the sign-in to the moment the client is requested.
    std::int64_t elapsedSeconds;
    bool refreshes;
};

class RefreshDueTest : public AuthStateTest, public ::testing::WithParamInterface<RefreshCase> { };

TEST_P(RefreshDueTest, RefreshesFirstOnlyFromThreeQuartersOfTheLifetime)
{
    const RefreshCase& c = GetParam();
    // Has to come before signIn(), because the lifetime counts from the reply that delivers the
    // token.
    cloud.setTokenLifetime(c.lifetime);
    signIn();
    if (c.lifetime >= 0) {
        // The clock still stands at start during the sign-in, so the threshold is start plus three
        // quarters. Multiplying first keeps the integers exact: 3600 * 3 / 4 = 2700.
        EXPECT_EQ(state.refreshTokenThresholdTime().value_or(TimePoint()),
            start + std::chrono::seconds(c.lifetime * 3 / 4));
    } else {
        EXPECT_FALSE(state.refreshTokenThresholdTime());
    }
    elapsed = c.elapsedSeconds;
    EXPECT_EQ(state.shouldRefreshSessionToken(), c.refreshes);
    // The request count is taken before makeClient(), which does the refresh itself when one is
    // due.
    const std::size_t before = tokenRequests().size();
    const AuthorizedClient client = state.makeClient("", false).get();
    EXPECT_EQ(tokenRequests().size(), before + (c.refreshes ? 1 : 0));
    // The client carries the newest access token, which the service accepts.
    web::http::client::http_client profile(client.baseUri, client.config);
    EXPECT_EQ(
        whole_reply(profile.request(web::http::methods::GET, environment.user_info_path)).get().status_code(),
        200);
    // A refresh at 2700 s sets the next threshold to 2700 + 2700 = 5400 s, so nothing is due any
    // more. A lifetime of zero is left out because such a token is due again the moment it
    // arrives.
    EXPECT_FALSE(state.shouldRefreshSessionToken() && c.lifetime > 0);
}

// The pair 2699 and 2700 fixes the limit as inclusive. Zero gives a threshold equal to the sign-in
// time, and without a lifetime even a billion seconds cause no refresh.
INSTANTIATE_TEST_SUITE_P(Lifetimes, RefreshDueTest,
    ::testing::Values(RefreshCase { "HourJustBeforeThreshold", 3600, 2699, false },
        RefreshCase { "HourAtThreshold", 3600, 2700, true }, RefreshCase { "ZeroAtOnce", 0, 0, true },
        RefreshCase { "NoLifetimeNever", -1, 1'000'000'000, false }),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(AuthStateTest, ConcurrentClientRequestsShareOneRefresh)
{
    signIn();
    // Late enough for the token of the sign-in to be due, so each of the six calls below finds a
    // refresh necessary.
    elapsed = 3000;
    sim::ScriptedReply slow = sim::ScriptedReply::json(200,
        R"({"access_token":"access-fresh","token_type":"bearer","expires_in":3600,"id_token":"id-fresh"})");
    // The delay keeps the refresh unanswered while the loop makes its remaining calls. With an
    // instant reply later calls could find a fresh token, and sharing would not be tested.
    slow.delay = 300ms;
    scriptToken(slow);
    const std::size_t before = tokenRequests().size();

    std::vector<pplx::task<AuthorizedClient>> clients;
    for (int i = 0; i < 6; ++i) {
        // Even indexes ask for the access token and odd ones for the ID token, so one shared reply
        // has to serve both kinds.
        clients.push_back(state.makeClient("", i % 2 == 1));
    }
    for (auto& client : clients) {
        const auto made = client.get();
        ASSERT_TRUE(made.config.oauth2());
    }
    EXPECT_EQ(tokenRequests().size(), before + 1);
    // A finished task can be read again, so calling get() a second time is fine here.
    EXPECT_EQ(clients[0].get().config.oauth2()->token().access_token(), "access-fresh");
    EXPECT_EQ(clients[1].get().config.oauth2()->token().access_token(), "id-fresh");
    // The refresh happened at 3000 s and sets the next threshold to 3000 + 2700 = 5700 s.
    EXPECT_FALSE(state.shouldRefreshSessionToken());
}

TEST_F(AuthStateTest, ARefreshReplyKeepsWhatItLeavesOutAndTakesWhatItBrings)
{
    signIn();
    const auto bearerOf
        = [](const AuthorizedClient& client) { return client.config.oauth2()->token().access_token(); };
    const std::string idToken = bearerOf(state.makeClient("", true).get());
    const std::string refresh = *state.refreshToken();

    // The first of three refreshes, each 2700 s after the one before, which is exactly when a
    // token of 3600 s falls due: 2700, 5400 and 8100.
    elapsed = 2700;
    scriptToken(sim::ScriptedReply::json(200, R"({"access_token":"access-3","expires_in":3600})"));
    EXPECT_EQ(bearerOf(state.makeClient("", false).get()), "access-3");
    // No further refresh happens here, since the new threshold is 5400 s. The ID token is
    // therefore the one from the sign-in, which the reply did not mention.
    EXPECT_EQ(bearerOf(state.makeClient("", true).get()), idToken);
    EXPECT_EQ(state.refreshToken().value_or(""), refresh);

    elapsed = 5400;
    scriptToken(sim::ScriptedReply::json(
        200, R"({"access_token":"access-4","expires_in":3600,"refresh_token":"refresh-4"})"));
    EXPECT_EQ(bearerOf(state.makeClient("", false).get()), "access-4");
    EXPECT_EQ(state.refreshToken().value_or(""), "refresh-4");
    // The next refresh sends the new refresh token.
    elapsed = 8100;
    scriptToken(sim::ScriptedReply::json(200, R"({"access_token":"access-5"})"));
    state.makeClient("", false).get();
    // rfind with position 0 tests for a prefix. The closing "&" makes sure the whole token matched
    // and not just its beginning.
    EXPECT_EQ(tokenRequests().back().body.rfind("grant_type=refresh_token&refresh_token=refresh-4&", 0), 0u);
}

struct FailedRefreshCase {
    const char* name;
    sim::ScriptedReply reply;
    // Tells a refusal by the service, after which the refresh token is useless, from a reply that
    // says nothing about the token.
    bool staysSignedIn;
};

class FailedRefreshTest : public AuthStateTest, public ::testing::WithParamInterface<FailedRefreshCase> { };

TEST_P(FailedRefreshTest, ARefusedRefreshSignsOutAndAnUnreachableOneKeepsTheState)
{
    signIn();
    elapsed = 2700;
    scriptToken(GetParam().reply);
    // The failure comes through the task, because the refresh runs only after makeClient() has
    // accepted the call.
    EXPECT_TRUE(failure_of(state.makeClient("", false)));
    EXPECT_EQ(state.authenticated(), GetParam().staysSignedIn);
    EXPECT_EQ(bool(state.refreshToken()), GetParam().staysSignedIn);
    if (GetParam().staysSignedIn) {
        // The next request tries again and succeeds.
        EXPECT_FALSE(failure_of(state.makeClient("", false)));
    } else {
        // Once signed out, the same call fails earlier: it throws directly instead of returning a
        // task.
        EXPECT_THROW(state.makeClient("", false), std::logic_error);
    }
}

// An answer from something in between rather than from the token endpoint: HTML with status 502.
// It counts as not having reached the service, so the sign-in must survive it.
sim::ScriptedReply gateway_page()
{
    sim::ScriptedReply reply;
    reply.status = 502;
    reply.contentType = "text/html";
    reply.body = "<html>bad gateway</html>";
    return reply;
}

INSTANTIATE_TEST_SUITE_P(Refusals, FailedRefreshTest,
    ::testing::Values(
        FailedRefreshCase { "Revoked", sim::ScriptedReply::json(400, R"({"error":"invalid_grant"})"), false },
        FailedRefreshCase { "GatewayPage", gateway_page(), true }),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(AuthStateTest, LogoutClearsEveryTokenWhateverTheStatus)
{
    signIn();
    // Even a 500 is a reply, and any reply ends the session locally.
    cloud.signIn().script("GET", "/logout", sim::ScriptedReply::empty(500));
    EXPECT_FALSE(failure_of(state.logout()));
    EXPECT_FALSE(state.authenticated());
    EXPECT_FALSE(state.refreshToken());
    EXPECT_FALSE(state.refreshTokenThresholdTime());

    // The ID token went too: a sign-in whose reply has none cannot hand out an ID-token client.
    scriptToken(sim::ScriptedReply::json(200, R"({"access_token":"a2","refresh_token":"r2"})"));
    // This sign-in receives the scripted reply, which has no ID token, and must still count as
    // complete.
    signIn();
    try {
        state.makeClient("", true);
        ADD_FAILURE() << "an ID token outlived the sign-out";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "talsen-connect: AuthState: no ID token available!");
    }
}

TEST_F(AuthStateTest, LogoutThatCannotReachTheServiceKeepsTheState)
{
    signIn();
    // Nothing is expected to listen on port 1, so the connection fails. The test relies on state
    // seeing this change, made after its construction; with the former address the simulator would
    // answer and the sign-out would succeed.
    environment.auth_base_uri = "https://127.0.0.1:1";
    EXPECT_TRUE(failure_of(state.logout()));
    EXPECT_TRUE(state.authenticated());
    EXPECT_TRUE(state.refreshToken());
}

struct DeletionCase {
    const char* name;
    // Empty leaves the answer to the simulator, which accepts the deletion.
    std::optional<sim::ScriptedReply> reply;
    // The expected failure text; empty means that the deletion succeeds.
    std::optional<std::string> failure;
};

class DeletionTest : public AuthStateTest, public ::testing::WithParamInterface<DeletionCase> { };

TEST_P(DeletionTest, AnyReplyClearsTheStateAndOnly200Succeeds)
{
    signIn();
    if (GetParam().reply) {
        cloud.userService().script("POST", "/request-user-deletion", *GetParam().reply);
    }
    // Two empty optionals compare equal, so one line covers both the success and the exact text of
    // a failure.
    EXPECT_EQ(failure_of(state.deleteAccount()), GetParam().failure);
    // Holds for the 403 as well: the user is signed out although the account was not deleted.
    EXPECT_FALSE(state.authenticated());
    EXPECT_FALSE(state.refreshToken());

    const auto requests = cloud.userService().requests();
    // Exactly one request, so a refused deletion is not tried again. The ASSERT also protects the
    // accesses to requests[0].
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/request-user-deletion");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(requests[0].header("X-Client-Name"), "vael_juce");
    EXPECT_EQ(requests[0].header("X-Client-Version"), VAEL_VERSION_STRING);
}

INSTANTIATE_TEST_SUITE_P(Replies, DeletionTest,
    ::testing::Values(DeletionCase { "Accepted", std::nullopt, std::nullopt },
        DeletionCase { "Forbidden", sim::ScriptedReply::json(403, R"({"error":"forbidden"})"),
            std::string("Cannot delete automatically. You can send an email directly to ") + support_email
                + " to request deletion." }),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(AuthStateTest, NoSecretReachesAnErrorTextOrALogLine)
{
    // Two nets are spread: this one for logged lines, the next for whatever is written straight to
    // stderr.
    qoru::testing::LogCapture log;
    ::testing::internal::CaptureStderr();
    std::vector<std::string> secrets;
    std::vector<std::string> texts;

    const std::string url = state.startLogin();
    const std::string redirect = browserRedirect(url);
    // Real secrets are collected as the flow produces them: the code, the refresh token, the code
    // verifier and both bearers.
    secrets.push_back(query_of(redirect).at("code"));
    ASSERT_FALSE(state.authenticate(redirect).get());
    secrets.push_back(*state.refreshToken());
    const std::string body = tokenRequests().back().body;
    // 14 is the length of "code_verifier=". If the verifier is the last field, find() gives npos
    // and substr() simply takes the rest.
    const auto verifierAt = body.find("code_verifier=") + 14;
    secrets.push_back(body.substr(verifierAt, body.find('&', verifierAt) - verifierAt));
    for (const bool useIdToken : { false, true }) {
        const std::string bearer
            = bearerSent(state.makeClient("", useIdToken).get(), cloud.signIn(), "/nowhere");
        secrets.push_back(bearer.substr(std::string("Bearer ").size()));
    }

    // Replies that carry tokens and are refused anyway: by the parse, and by the service.
    elapsed = 2700;
    // Status 200, but the token type "mac" is not accepted, so the parse fails with all three
    // tokens in its hands.
    scriptToken(sim::ScriptedReply::json(200,
        R"({"access_token":"leak-access","refresh_token":"leak-refresh","id_token":"leak-idtoken","token_type":"mac"})"));
    texts.push_back(failure_of(state.makeClient("", false)).value_or(""));
    // A separate instance, so that the silent sign-in does not depend on what the failed refresh
    // left behind.
    AuthState other(environment, redirect_uri);
    scriptToken(sim::ScriptedReply::json(400, R"({"error":"invalid_grant","id_token":"leak-idtoken2"})"));
    texts.push_back(text_of(other.startRefreshToken("leak-stored").get()));
    secrets.insert(
        secrets.end(), { "leak-access", "leak-refresh", "leak-idtoken", "leak-idtoken2", "leak-stored" });

    // Ends the stderr capture before the comparisons, whose own messages should reach the console.
    const std::string errorOutput = ::testing::internal::GetCapturedStderr();
    std::vector<std::string> lines = log.lines();
    // Without any log line the search below would find nothing and pass without having tested the
    // log.
    EXPECT_FALSE(lines.empty()) << "the refusals were not logged";
    lines.push_back(errorOutput);
    lines.insert(lines.end(), texts.begin(), texts.end());
    for (const std::string& secret : secrets) {
        // An empty secret would be found in every line and a very short one by chance, so a value
        // that was not collected properly stops the test here.
        ASSERT_GE(secret.size(), 8u);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "secret in: " << line;
        }
    }
}

} // namespace
} // namespace qoru::connect::testing
