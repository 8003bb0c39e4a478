// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/OAuth2Config.h"
#include "OAuthTestFixture.h"
#include "cloud/AuthState.h"
#include "cloud/OAuth2Exception.h"
#include "cloud/OAuth2Secrets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace qoru::connect::testing {
namespace {

using oauth2::oauth2_config;
using namespace std::chrono_literals;

// Exercises how an oauth2_config builds authorization URLs, judges redirects, trades codes and
// refresh tokens for access tokens, and authenticates requests, with local services standing in
// for the real ones. A sign-in test builds a URL first, because that sets the state and the
// challenge the redirect is later held against. It then hands in a redirect or a scripted reply
// and turns the finished task into text with failure_of(). The outcome shows in three places: that
// text, the token held by config, and the requests the token endpoint recorded. The record
// callback adds a count of the JSON replies that arrived.
bool alphanumeric(const std::string& text)
{
    // The unsigned char parameter matters: passing a negative char to isalnum is undefined
    // behaviour. Empty text counts as alphanumeric, so a caller has to check the length
    // separately.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The names of a query in the order the URL carries them.
std::vector<std::string> names_in_order(const std::string& uri)
{
    // The query is cut up by hand because the map from query_of() sorts its keys and so loses the
    // order.
    const std::string query = web::uri(uri).query();
    std::vector<std::string> names;
    // For "a=1&b" the first round has end 3 and yields "a"; the second starts at 4, finds neither
    // separator, and yields "b". The next start is 6, past the size of 5, which ends the loop. An
    // empty query gives one empty name.
    for (std::size_t start = 0; start <= query.size();) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        // Capping the "=" position at end keeps a part without a value from borrowing the "=" of a
        // later part.
        names.push_back(query.substr(start, std::min(query.find('=', start), end) - start));
        start = end + 1;
    }
    return names;
}

// Shared state of the tests below: a configuration for the fixture's environment and a callback
// that remembers what it was given.
class OAuth2ConfigTest : public OAuthTest {
protected:
    // The base constructor has already installed the loopback settings and filled environment when
    // this initializer runs, so the configuration points at the local services.
    oauth2_config config = make_oauth_config(environment, redirect_uri);
    int callbacks = 0;
    web::json::value seen;
    // Captures this, so it may run only while the fixture lives; the tests wait for their tasks
    // through failure_of() or get() before they end.
    oauth2::token_json_callback record = [this](const web::json::value& reply) {
        ++callbacks;
        seen = reply;
    };
};

// The digest is 32 bytes, which Base64 turns into 44 characters with one "=" at the end; dropping
// it leaves the 43 characters that the URL test also expects of a challenge.
TEST(PkceChallenge, IsUnpaddedBase64UrlOfTheSha256)
{
    // SHA-256("abc") is ba7816bf...f20015ad; its Base64 has a "+", a "/" and one "=" to turn or drop.
    EXPECT_EQ(oauth2::pkce_s256_challenge("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
}

TEST_F(OAuth2ConfigTest, AuthorizationUrlCarriesAFreshStateAndChallengeEachTime)
{
    const std::string first = config.build_authorization_uri(true);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(first.rfind(environment.auth_uri() + "?", 0), 0u) << first;
    // Comparing the whole list fixes the order and also fails on an additional or repeated
    // parameter.
    EXPECT_EQ(names_in_order(first),
        (std::vector<std::string> { "response_type", "client_id", "redirect_uri", "state", "code_challenge",
            "code_challenge_method" }));
    const auto query = query_of(first);
    EXPECT_EQ(query.at("response_type"), "code");
    EXPECT_EQ(query.at("client_id"), environment.client_id);
    // query_of() leaves values percent-encoded, so the redirect URI has to be decoded before it is
    // compared.
    EXPECT_EQ(web::uri::decode(query.at("redirect_uri")), redirect_uri);
    EXPECT_EQ(query.at("state").size(), 32u);
    EXPECT_TRUE(alphanumeric(query.at("state")));
    // The state in the URL must be the one config keeps, since a redirect is checked against the
    // kept one.
    EXPECT_EQ(query.at("state"), config.state());
    EXPECT_EQ(query.at("code_challenge").size(), 43u);
    EXPECT_EQ(query.at("code_challenge_method"), "S256");

    // A second URL from the same object must replace both values; a reused state would let the
    // redirect of an earlier attempt pass for the current one.
    const auto second = query_of(config.build_authorization_uri(true));
    EXPECT_NE(second.at("state"), query.at("state"));
    EXPECT_NE(second.at("code_challenge"), query.at("code_challenge"));
    // Without a new state the URL keeps the challenge that belongs to it.
    EXPECT_EQ(query_of(config.build_authorization_uri(false)), second);
}

// One redirect and its expected outcome. The failure is the complete error text, and nullopt means
// the redirect is accepted and its code exchanged.
struct RedirectCase {
    const char* name;
    // The query after the target and "?"; "{state}" becomes the state of the last URL, "{old}" that of
    // the URL before it and "{code}" a code the sign-in service accepts.
    std::string query;
    // When false, no URL is built, so the redirect arrives at a configuration that has no sign-in
    // in progress.
    bool buildUrlFirst;
    std::optional<std::string> failure;
    // Most cases vary the query and keep this default; those about the target itself override it.
    std::string target = redirect_uri;
};

class RedirectTest : public OAuth2ConfigTest, public ::testing::WithParamInterface<RedirectCase> { };

// Fills the markers of the case, passes the redirect in, and checks that a refusal happens before
// the token endpoint is contacted, while an accepted redirect leads to one exchange.
TEST_P(RedirectTest, RefusesEveryRedirectButTheOneItAskedFor)
{
    const RedirectCase& c = GetParam();
    std::string query = c.query;
    std::string wrongState;
    if (c.buildUrlFirst) {
        // The redirect of an earlier URL carries an older state.
        wrongState = query_of(config.build_authorization_uri(true)).at("state");
        // This second URL replaces the state, which turns the value saved above into an outdated
        // one.
        config.build_authorization_uri(true);
    }
    const std::string code = cloud.issueCode();
    // The pair types are spelled out because a braced list in a range-for needs elements of one
    // deducible type.
    for (const auto& [marker, value] : { std::pair<std::string, std::string> { "{state}", config.state() },
             std::pair<std::string, std::string> { "{old}", wrongState },
             std::pair<std::string, std::string> { "{code}", code } }) {
        // Searches from the start after each replacement until the marker is gone, so a marker may
        // occur more than once. This ends because the inserted values do not contain the marker.
        for (auto at = query.find(marker); at != std::string::npos; at = query.find(marker)) {
            query.replace(at, marker.size(), value);
        }
    }

    const auto failure
        = failure_of(config.token_from_redirected_uri(web::uri(c.target + "?" + query), record));
    if (c.failure) {
        // Must be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, *c.failure);
        EXPECT_TRUE(tokenRequests().empty());
        EXPECT_TRUE(config.token().access_token.empty());
        // Neither the state of the sign-in still open nor the one received is named.
        for (const std::string& state : { config.state(), wrongState }) {
            // An empty state has to be skipped, because find("") succeeds at position 0 and would
            // look like a leak. wrongState is empty when no URL was built.
            EXPECT_TRUE(state.empty() || failure->find(state) == std::string::npos) << *failure;
        }
    } else {
        // The streamed text is evaluated only if the expectation fails, and then failure holds a
        // value, so the dereference is valid.
        EXPECT_FALSE(failure) << *failure;
        EXPECT_FALSE(config.token().access_token.empty());
        EXPECT_EQ(tokenRequests().size(), 1u);
    }
}

// Shared by the cases whose host, path, scheme or user information differs from the registered
// redirect URI.
const std::string foreign_target = "redirected URI is not the redirect URI of this client.";

// In "NamesAreDecodedToo" %6F is "o" and %61 is "a", so the names read "code" and "state" once
// decoded. The lambda turns the case name into the test name, which must be unique within the
// suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Redirects, RedirectTest,
    ::testing::Values(
        RedirectCase { "NoState", "code={code}", true, "parameter 'state' missing from redirected URI." },
        RedirectCase { "OlderState", "code={code}&state={old}", true,
            "redirected URI parameter 'state' does not match the sign-in in progress." },
        RedirectCase { "NeitherCodeNorToken", "state={state}", true,
            "either 'code' or 'access_token' parameter must be in the redirected URI." },
        RedirectCase { "EmptyStateBeforeAnySignIn", "code={code}&state=", false,
            "redirected URI received before a sign-in was started." },
        RedirectCase {
            "CodeWinsOverAccessToken", "state={state}&access_token=planted&code={code}", true, std::nullopt },
        RedirectCase { "OnlyAnAccessToken", "state={state}&access_token=planted&token_type=bearer", true,
            "redirected URI carries an 'access_token', which a sign-in that asked for a code does not "
            "take." },
        RedirectCase { "NamesAreDecodedToo", "c%6Fde={code}&st%61te={state}", true, std::nullopt },
        RedirectCase { "BadEscape", "code=%zz&state={state}", true,
            "redirected URI has a parameter that is not validly percent-encoded." },
        // A part without a value is no parameter, yet its bad escape makes the query no form.
        RedirectCase { "BadEscapeInAPartWithoutAValue", "code={code}&sta%2Bc%3&d&state={state}", true,
            "redirected URI has a parameter that is not validly percent-encoded." },
        RedirectCase { "AnotherHost", "code={code}&state={state}", true, foreign_target,
            "talsenvael://loggedin.example.invalid" },
        RedirectCase { "AnotherPath", "code={code}&state={state}", true, foreign_target,
            "talsenvael://loggedin/elsewhere" },
        RedirectCase {
            "AnotherScheme", "code={code}&state={state}", true, foreign_target, "https://loggedin" },
        RedirectCase { "UserInformation", "code={code}&state={state}", true, foreign_target,
            "talsenvael://someone@loggedin" },
        RedirectCase { "TrailingSlashIsTheSameTarget", "code={code}&state={state}", true, std::nullopt,
            "talsenvael://loggedin/" }),
    [](const auto& entry) { return std::string(entry.param.name); });

// In the implicit grant the token arrives in the redirect itself, so there is no exchange: the
// callback stays uncalled and the token endpoint sees no request.
TEST_F(OAuth2ConfigTest, OnlyTheImplicitGrantTakesATokenFromTheRedirectsFragment)
{
    config.set_implicit_grant(true);
    config.build_authorization_uri(true);
    ASSERT_FALSE(failure_of(config.token_from_redirected_uri(
        web::uri(std::string(redirect_uri) + "#state=" + config.state() + "&access_token=a%2Fb"), record)));
    // The fragment value a%2Fb is decoded once to "a/b". It carries no lifetime, which leaves
    // expires_in at -1.
    EXPECT_EQ(config.token().access_token, "a/b");
    EXPECT_EQ(config.token().expires_in, -1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(tokenRequests().empty());
}

// Text that the sign-in service appends to the codes it issues, chosen to contain characters with
// a meaning in URLs or forms.
struct ReservedCodeCase {
    const char* name;
    std::string suffix;
};

class ReservedCodeTest : public OAuth2ConfigTest, public ::testing::WithParamInterface<ReservedCodeCase> { };

// Follows one code from the service through the redirect into the exchange body. Decoding too
// rarely or encoding twice would change the value, and the exchange would send a code other than
// the one issued.
TEST_P(ReservedCodeTest, TheCodeIsDecodedFromTheRedirectOnceAndFormEncodedForTheExchange)
{
    cloud.setCodeSuffix(GetParam().suffix);
    const std::string redirect = browserRedirect(config.build_authorization_uri(true));
    // What the service issued, read back from the redirect as form data.
    std::string code = query_of(redirect).at("code");
    // Plus signs must become spaces before percent-decoding. In the other order a "+" that came
    // from %2B would be turned into a space as well.
    std::replace(code.begin(), code.end(), '+', ' ');
    code = web::uri::decode(code);
    // Confirms that the suffix really survived the trip, so that the later comparison tests the
    // reserved characters.
    ASSERT_EQ(code.substr(code.size() - GetParam().suffix.size()), GetParam().suffix);

    const auto failure = failure_of(config.token_from_redirected_uri(web::uri(redirect), record));
    EXPECT_FALSE(failure) << *failure;
    const auto requests = tokenRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The "&" on both sides pins the whole value. "50% off" must travel with its percent sign as
    // %25; a second encoding would make that %2525 and the search would fail.
    EXPECT_NE(requests[0].body.find("&code=" + web::uri::encode_data_string(code) + "&"), std::string::npos)
        << requests[0].body;
    EXPECT_FALSE(config.token().access_token.empty());
}

// "&" and "#" would otherwise split the query or begin a fragment. In the last suffix the hex
// escape \xa9 stops at "t", which is no hex digit, so the bytes are two UTF-8 characters around a
// plain "t".
INSTANTIATE_TEST_SUITE_P(Codes, ReservedCodeTest,
    ::testing::Values(ReservedCodeCase { "SlashPlusEquals", "a/b+c=d" },
        ReservedCodeCase { "PercentAndSpace", "50% off" }, ReservedCodeCase { "AmpersandAndHash", "x&y#z" },
        ReservedCodeCase { "NotAscii", "\xc3\xa9t\xc3\xa9" }),
    [](const auto& entry) { return std::string(entry.param.name); });

// The verifier is random, so the body cannot be compared as a whole. The test fixes the text
// before and after it, cuts out what lies between, and hashes that to compare it with the
// challenge in the URL.
TEST_F(OAuth2ConfigTest, CodeExchangeSendsTheVerifierOfTheChallengeInTheFormBody)
{
    const std::string url = config.build_authorization_uri(true);
    const std::string redirect = browserRedirect(url);
    const std::string code = query_of(redirect).at("code");
    ASSERT_FALSE(failure_of(config.token_from_redirected_uri(web::uri(redirect), record)));

    const auto requests = tokenRequests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& body = requests[0].body;
    const std::string prefix = "grant_type=authorization_code&code=" + code
        + "&redirect_uri=talsenvael%3A%2F%2Floggedin&code_verifier=";
    const std::string suffix = "&client_id=" + environment.client_id + "&client_secret=";
    ASSERT_EQ(body.rfind(prefix, 0), 0u) << body;
    // Ensures that prefix and suffix do not overlap; otherwise the unsigned subtraction that gives
    // the verifier's length would wrap around.
    ASSERT_GE(body.size(), prefix.size() + suffix.size());
    ASSERT_EQ(body.substr(body.size() - suffix.size()), suffix) << body;
    const std::string verifier = body.substr(prefix.size(), body.size() - prefix.size() - suffix.size());
    // PKCE permits verifiers of 43 to 128 characters.
    EXPECT_GE(verifier.size(), 43u);
    EXPECT_LE(verifier.size(), 128u);
    EXPECT_EQ(oauth2::pkce_s256_challenge(verifier), query_of(url).at("code_challenge"));
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // The client credentials are already in the form body, so no Basic header may accompany them.
    EXPECT_EQ(requests[0].header("Authorization"), "");
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(config.token().refresh_token.empty());
}

TEST_F(OAuth2ConfigTest, AnInterceptedCodeIsWorthlessWithoutTheVerifier)
{
    const std::string redirect = browserRedirect(config.build_authorization_uri(true));
    // Another program that registered the scheme received the redirect and tries the code itself.
    oauth2_config interloper = make_oauth_config(environment, redirect_uri);
    // The interloper has the same client id and redirect URI and a code not yet used. What it
    // lacks is the verifier held inside config, so the service's refusal can be put down to that.
    const auto failure = failure_of(interloper.token_from_code(query_of(redirect).at("code"), record));
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("invalid_grant"), std::string::npos) << *failure;
}

// Sends two refreshes that the service refuses and compares their recorded requests; the bodies
// matter here, not the outcome.
TEST_F(OAuth2ConfigTest, RefreshExchangeFormBodyAndBasicCredentials)
{
    // An empty refresh token still goes out as the pair with an empty value.
    ASSERT_TRUE(failure_of(config.token_from_refresh(record)));
    oauth2::oauth2_token token;
    token.refresh_token = "r/1+2";
    config.set_token(token);
    // Moves the client credentials from the form body into the Authorization header, so the second
    // body ends after the refresh token.
    config.set_http_basic_auth(true);
    ASSERT_TRUE(failure_of(config.token_from_refresh(record)));

    const auto requests = tokenRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body,
        "grant_type=refresh_token&refresh_token=&client_id=" + environment.client_id + "&client_secret=");
    // The slash becomes %2F and the plus %2B; a bare plus would be read as a space by a form
    // decoder.
    EXPECT_EQ(requests[1].body, "grant_type=refresh_token&refresh_token=r%2F1%2B2");
    const std::string credentials = environment.client_id + ":";
    EXPECT_EQ(requests[1].header("Authorization"),
        "Basic "
            + utility::conversions::to_base64(
                std::vector<unsigned char>(credentials.begin(), credentials.end())));
    // Both refusals reached the callback before the parse named them.
    EXPECT_EQ(callbacks, 2);
}

// A scripted answer of the token endpoint with the result expected from parsing it. A case with a
// failure leaves tokenType and expiresIn unchecked.
struct ReplyCase {
    const char* name;
    sim::ScriptedReply reply;
    // Expected on success: the token type and lifetime; on failure: a piece of the text.
    std::string tokenType;
    std::int64_t expiresIn;
    std::optional<std::string> failure;
};

// A reply that is not JSON, as a proxy in front of a service might send; the parser is expected to
// object to its Content-Type.
sim::ScriptedReply html(int status)
{
    sim::ScriptedReply reply;
    reply.status = status;
    reply.contentType = "text/html";
    reply.body = "<html>busy</html>";
    return reply;
}

class TokenReplyTest : public OAuth2ConfigTest, public ::testing::WithParamInterface<ReplyCase> { };

// Starts from a known token so that both outcomes are visible: a refusal must leave both old
// values in place, and a success must replace the token as a whole, including its refresh token.
TEST_P(TokenReplyTest, ParsesOrRefusesAndKeepsTheOldTokenOnRefusal)
{
    const ReplyCase& c = GetParam();
    oauth2::oauth2_token old;
    old.access_token = "old-access";
    old.refresh_token = "old-refresh";
    config.set_token(old);
    scriptToken(c.reply);

    const auto failure = failure_of(config.token_from_refresh(record));
    if (c.failure) {
        ASSERT_TRUE(failure) << "accepted";
        // Looks for a piece of the text, since the rest may quote the reply or come from a
        // library.
        EXPECT_NE(failure->find(*c.failure), std::string::npos) << *failure;
        EXPECT_EQ(config.token().access_token, "old-access");
        EXPECT_EQ(config.token().refresh_token, "old-refresh");
    } else {
        ASSERT_FALSE(failure) << *failure;
        EXPECT_EQ(config.token().access_token, "A");
        EXPECT_EQ(config.token().token_type, c.tokenType);
        EXPECT_EQ(config.token().expires_in, c.expiresIn);
        // A reply without a refresh token leaves none; keeping the old one is the owner's business.
        EXPECT_EQ(config.token().refresh_token, "");
        EXPECT_EQ(callbacks, 1);
        // The callback gets the entire reply, including members the token does not keep, such as
        // id_token. Serializing both sides removes differences in whitespace.
        EXPECT_EQ(seen.serialize(), web::json::value::parse(c.reply.body).serialize());
    }
}

// Lifetimes may be numbers or numeric text: 3600 and "3600" both give 3600, 3599.9 is cut to 3599,
// and an absent one gives -1. The value 1e300 does not fit 64 bits and is refused. The token type
// is accepted in mixed case but kept as received, and an absent one becomes "bearer".
INSTANTIATE_TEST_SUITE_P(Replies, TokenReplyTest,
    ::testing::Values(
        ReplyCase { "NumberLifetimeMixedCaseType",
            sim::ScriptedReply::json(
                200, R"({"access_token":"A","token_type":"Bearer","expires_in":3600,"id_token":"I"})"),
            "Bearer", 3600, std::nullopt },
        ReplyCase { "TextLifetime",
            sim::ScriptedReply::json(
                200, R"({"access_token":"A","token_type":"bearer","expires_in":"3600"})"),
            "bearer", 3600, std::nullopt },
        ReplyCase { "FractionalLifetimeTruncates",
            sim::ScriptedReply::json(200, R"({"access_token":"A","expires_in":3599.9})"), "bearer", 3599,
            std::nullopt },
        ReplyCase { "NoLifetime", sim::ScriptedReply::json(200, R"({"access_token":"A"})"), "bearer", -1,
            std::nullopt },
        ReplyCase { "NoAccessTokenOn400", sim::ScriptedReply::json(400, R"({"error":"invalid_grant"})"), "",
            0, R"(response json contains no 'access_token': {"error":"invalid_grant"})" },
        ReplyCase { "OtherTokenType",
            sim::ScriptedReply::json(200, R"({"access_token":"A","token_type":"mac"})"), "", 0,
            "only 'token_type=bearer' access tokens are currently supported: " },
        ReplyCase { "LifetimeNotANumber",
            sim::ScriptedReply::json(200, R"({"access_token":"A","expires_in":"soon"})"), "", 0, "" },
        ReplyCase { "LifetimeOfAnotherType",
            sim::ScriptedReply::json(200, R"({"access_token":"A","expires_in":true})"), "", 0, "" },
        ReplyCase { "LifetimeOutOfRange",
            sim::ScriptedReply::json(200, R"({"access_token":"A","expires_in":1e300})"), "", 0,
            "out of range" },
        ReplyCase { "NotJson", html(502), "", 0, "Content-Type" }),
    [](const auto& entry) { return std::string(entry.param.name); });

// Error texts quote the reply to help diagnosis, so secrets must be replaced at any depth; the
// first reply hides one in a nested object.
TEST_F(OAuth2ConfigTest, RefusedRepliesNameTheReplyWithEverySecretRedacted)
{
    scriptToken(sim::ScriptedReply::json(400,
        R"({"error":"invalid_grant","refresh_token":"leak-refresh","id_token":"leak-id","nested":{"access_token":"leak-access"}})"));
    scriptToken(sim::ScriptedReply::json(200, R"({"access_token":"leak-access2","token_type":"mac"})"));
    for (int i = 0; i < 2; ++i) {
        const auto failure = failure_of(config.token_from_refresh(record));
        ASSERT_TRUE(failure);
        // The secrets share the prefix "leak-", so one search covers them in both replies.
        EXPECT_EQ(failure->find("leak-"), std::string::npos) << *failure;
        // Finding the placeholder shows that the reply was quoted with its secrets masked, not
        // left out.
        EXPECT_NE(failure->find("<redacted>"), std::string::npos) << *failure;
    }
}

TEST_F(OAuth2ConfigTest, AnEmptyCallbackFailsTheExchange)
{
    scriptToken(sim::ScriptedReply::json(200, R"({"access_token":"A"})"));
    // Calling an empty std::function throws bad_function_call, and get() rethrows it from the
    // task. The callback runs before the token is stored, so the valid reply leaves no access
    // token behind.
    EXPECT_THROW(config.token_from_refresh({}).get(), std::bad_function_call);
    EXPECT_TRUE(config.token().access_token.empty());
}

// Checks the token first on a bare request, then through a real http_client that has the
// configuration attached, and last in its query form.
TEST_F(OAuth2ConfigTest, AttachedConfigurationSendsTheTokenAsBearer)
{
    oauth2::oauth2_token token;
    // The space tells the two transports apart: the header carries it unchanged, while the query
    // needs %20.
    token.access_token = "tok en";
    config.set_token(token);
    web::http::http_request request(web::http::methods::GET);
    config._authenticate_request(request);
    EXPECT_EQ(request.headers()["Authorization"], "Bearer tok en");

    auto clientConfig = make_client_config();
    clientConfig.set_oauth2(config.client_authentication());
    web::http::client::http_client client(cloud.signIn().baseUri(), clientConfig);
    whole_reply(client.request(web::http::methods::GET, "/anything")).get();
    ASSERT_EQ(cloud.signIn().requests().size(), 1u);
    EXPECT_EQ(cloud.signIn().requests()[0].header("Authorization"), "Bearer tok en");

    // Without bearer authentication the token travels as a query parameter instead.
    config.set_bearer_auth(false);
    // Sets the name of the query parameter, which is appended after the existing x=1 without
    // replacing it.
    config.set_access_token_key("token");
    web::http::http_request queried(web::http::methods::GET);
    queried.set_request_uri("/path?x=1");
    config._authenticate_request(queried);
    EXPECT_EQ(queried.request_uri().to_string(), "/path?x=1&token=tok%20en");
    EXPECT_FALSE(queried.headers().has("Authorization"));
}

} // namespace
} // namespace qoru::connect::testing
