// SPDX-License-Identifier: GPL-3.0-or-later
// The local cloud over real TLS: trust through the CA-file setting, refusal without it, and the default
// behaviour of every endpoint the cloud client talks to.
#include "cloud/SimCloud.h"
#include "LoopbackSettings.h"
#include "cloud/AccountJson.h"
#include "cloud/ClientConfig.h"
#include "cloud/Environment.h"
#include "cloud/ServiceSettings.h"
#include "cloud/WholeReply.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>

namespace qoru::sim {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// Exercises the simulated cloud through a real HTTP client over TLS and pins down its default
// answers, its scripting and its shutdown. A request is described as a Call, goes through send,
// which blocks until the whole answer is in, and comes back as a plain Reply to compare. Tokens
// link the steps: a code is exchanged for access, ID and refresh tokens, and the endpoints differ
// in which of them they accept. Many tests also read the service's own record of requests, to show
// what reached it and what was turned away earlier.
struct Reply {
    int status = 0;
    std::string reason;
    std::string contentType;
    std::string body;
    web::http::http_headers headers;

    // Throws when the body is not valid JSON, which ends the calling test with a failure.
    Json json() const { return Json::parse(body); }
};

// Filled by position in brace lists, so the order of the fields matters; trailing fields that are
// left out keep their defaults.
struct Call {
    web::http::method method = web::http::methods::GET;
    std::string pathAndQuery;
    std::string body;
    std::string contentType;
    std::map<std::string, std::string> headers;
};

// Builds a new client for each call, so the outcome depends on the config passed in and not on an
// earlier connection. Connection and TLS failures leave get() as exceptions, which the test of
// untrusting clients relies on.
Reply send(const std::string& base, const web::http::client::http_client_config& config, const Call& call)
{
    web::http::client::http_client client(base, config);
    web::http::http_request request(call.method);
    request.set_request_uri(call.pathAndQuery);
    // A content type without a body is also sent, as the account deletion needs: its body is empty
    // but its type is text/plain.
    if (!call.body.empty() || !call.contentType.empty()) {
        request.set_body(call.body, call.contentType);
    }
    for (const auto& [name, value] : call.headers) {
        request.headers().add(name, value);
    }
    web::http::http_response response = client.request(request).get();
    Reply reply;
    reply.status = response.status_code();
    reply.reason = response.reason_phrase();
    reply.headers = response.headers();
    reply.contentType = response.headers().content_type();
    // The true makes cpprest ignore the content type; otherwise it would refuse to extract text
    // from a reply with a type it does not take for text.
    reply.body = response.extract_string(true).get();
    return reply;
}

// Works on a copy, so one base Call can be sent first with the access token and then with the ID
// token.
Call bearer(Call call, const std::string& token)
{
    call.headers["Authorization"] = "Bearer " + token;
    return call;
}

Call json_post(std::string path, const Json& body)
{
    return Call { web::http::methods::POST, std::move(path), body.dump(), "application/json", {} };
}

class SimCloudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config = connect::make_client_config();
        environment = connect::make_environment(connect::EnvironmentType::PROD);
    }

    Reply signIn(const Call& call) { return send(environment.auth_base_uri, config, call); }
    Reply product(const Call& call)
    {
        return send(connect::vael::base_uri(connect::EnvironmentType::PROD), config, call);
    }

    struct Tokens {
        std::string access;
        std::string id;
        std::string refresh;
    };

    Tokens exchange(const std::string& code)
    {
        const Reply reply = signIn(Call { web::http::methods::POST, "/oauth2/token",
            "grant_type=authorization_code&code=" + code
                + "&redirect_uri=talsenvael%3A%2F%2Floggedin&client_id=" + environment.client_id
                + "&client_secret=",
            "application/x-www-form-urlencoded", {} });
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // need a void function.
        EXPECT_EQ(reply.status, 200) << reply.body;
        const Json json = reply.json();
        return Tokens { json.value("access_token", ""), json.value("id_token", ""),
            json.value("refresh_token", "") };
    }

    SimCloud cloud;
    // Constructed from cloud, so it must be declared after it; it is then also destroyed first.
    // SetUp runs once both exist, which is why the client config and the environment are made
    // there.
    connect::testing::ScopedLoopbackSettings settings { cloud };
    web::http::client::http_client_config config;
    connect::Environment environment;
};

TEST_F(SimCloudTest, ClientTrustingTheTestCaTalksTlsToEveryService)
{
    for (SimService* service : { &cloud.signIn(), &cloud.accountApi(), &cloud.userService(),
             &cloud.productApi(), &cloud.analytics() }) {
        const Reply reply
            = send(service->baseUri(), config, Call { web::http::methods::GET, "/nowhere?x=1" });
        // An unknown path is enough: any HTTP status at all proves that the TLS handshake
        // succeeded.
        EXPECT_EQ(reply.status, 404) << service->name();
        ASSERT_TRUE(service->waitForRequests(1, qoru::test::deadline(5s)));
        EXPECT_EQ(service->requests().front().path, "/nowhere");
        EXPECT_EQ(service->requests().front().query, "x=1");
    }
}

TEST_F(SimCloudTest, ClientsThatDoNotTrustTheTestCaAreRefused)
{
    TestCertificateAuthority other;
    web::http::client::http_client_config trustsOther;
    connect::trust_ca_file(trustsOther, other.caFile());
    web::http::client::http_client_config missingFile;
    connect::trust_ca_file(missingFile, other.directory() + "/missing.pem");
    // Covers a client with the default trust and one that trusts a different test authority, so
    // trust in some other CA file is not enough.
    for (const auto& untrusting : { web::http::client::http_client_config(), trustsOther }) {
        EXPECT_THROW(send(cloud.signIn().baseUri(), untrusting, Call { web::http::methods::GET, "/logout" }),
            web::http::http_exception);
    }
    // A try block in place of EXPECT_THROW, because the message has to name the file. Setting the
    // missing file above did not throw; the error comes when the request is made.
    try {
        send(cloud.signIn().baseUri(), missingFile, Call { web::http::methods::GET, "/logout" });
        ADD_FAILURE() << "a missing CA file was ignored";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing.pem"), std::string::npos) << error.what();
    }
    // The three clients failed before an HTTP request got through, so nothing was recorded.
    EXPECT_TRUE(cloud.signIn().requests().empty());
}

TEST_F(SimCloudTest, BrowserSignInCodeExchangeProfileAndValidation)
{
    cloud.setClientId(environment.client_id);
    // signIn already sends to auth_base_uri, so that prefix is cut off and the path with its query
    // remains.
    const std::string login = environment.auth_uri().substr(environment.auth_base_uri.size())
        + "?response_type=code&client_id=" + environment.client_id
        + "&redirect_uri=talsenvael%3A%2F%2Floggedin&state=St4te";
    const Reply redirect = signIn(Call { web::http::methods::GET, login });
    ASSERT_EQ(redirect.status, 302);
    ASSERT_TRUE(redirect.headers.has("Location"));
    const web::uri location(redirect.headers.find("Location")->second);
    EXPECT_EQ(location.scheme(), "talsenvael");
    const auto query = web::uri::split_query(location.query());
    // The state has to come back exactly as sent, since the client uses it to match a redirect to
    // its own sign-in.
    EXPECT_EQ(query.at("state"), "St4te");

    const Tokens tokens = exchange(query.at("code"));
    EXPECT_FALSE(tokens.access.empty());
    EXPECT_FALSE(tokens.id.empty());
    EXPECT_FALSE(tokens.refresh.empty());
    // The last recorded request is the code exchange made just above.
    const auto form = cloud.signIn().requests().back();
    EXPECT_EQ(form.header("content-type"), "application/x-www-form-urlencoded");
    // A code is good for one exchange only.
    EXPECT_EQ(signIn(Call { web::http::methods::POST, "/oauth2/token",
                         "grant_type=authorization_code&code=" + query.at("code")
                             + "&client_id=" + environment.client_id,
                         "application/x-www-form-urlencoded" })
                  .json()
                  .at("error"),
        "invalid_grant");

    const Reply profile
        = signIn(bearer(Call { web::http::methods::GET, "/" + environment.user_info_path }, tokens.access));
    ASSERT_EQ(profile.status, 200);
    // Read with the client's own deserializer, which shows that the simulated profile has the
    // shape the client expects.
    const connect::UserInfo info = connect::json::deserialize_userinfo(web::json::value::parse(profile.body));
    EXPECT_TRUE(info.emailVerified);
    EXPECT_FALSE(info.email.empty());

    // Validation wants the ID token, not the access token.
    const auto validate = Call { web::http::methods::GET, "/" + environment.validate_token_path };
    EXPECT_EQ(send(environment.api_base_uri, config, bearer(validate, tokens.access)).status, 401);
    const Reply validated = send(environment.api_base_uri, config, bearer(validate, tokens.id));
    ASSERT_EQ(validated.status, 200);
    EXPECT_EQ(connect::json::deserialize_validate_token(web::json::value::parse(validated.body)),
        cloud.accountId());
}

TEST_F(SimCloudTest, RefreshKeepsTheRefreshTokenAndLogoutEndsTheSession)
{
    cloud.setClientId(environment.client_id);
    const Tokens first = exchange(cloud.issueCode());
    Call refresh { web::http::methods::POST, "/oauth2/token",
        "grant_type=refresh_token&refresh_token=" + first.refresh, "application/x-www-form-urlencoded" };
    // The form carries no client ID, so the valid refresh token alone is not accepted.
    EXPECT_EQ(signIn(refresh).json().at("error"), "invalid_client");
    // The client may name itself in a Basic header instead of the form.
    const std::string credentials = environment.client_id + ":";
    refresh.headers["Authorization"] = "Basic "
        + utility::conversions::to_base64(std::vector<unsigned char>(credentials.begin(), credentials.end()));
    const Reply refreshed = signIn(refresh);
    ASSERT_EQ(refreshed.status, 200);
    // No new refresh token is issued, so a client must go on using the one it has.
    EXPECT_FALSE(refreshed.json().contains("refresh_token"));
    EXPECT_EQ(refreshed.json().at("expires_in"), 3600);
    EXPECT_NE(refreshed.json().at("access_token"), first.access);

    // The access token from before the refresh still works here, so the refresh did not revoke it.
    EXPECT_EQ(signIn(bearer(Call { web::http::methods::GET, "/logout" }, first.access)).status, 200);
    EXPECT_FALSE(cloud.refreshTokenValid(first.refresh));
    // The call still carries the Basic header that worked before, so this failure is due to the
    // refresh token ended by the logout.
    EXPECT_EQ(signIn(refresh).status, 400);
    EXPECT_EQ(signIn(bearer(Call { web::http::methods::GET, "/oauth2/userInfo" }, first.access)).status, 401);
}

TEST_F(SimCloudTest, AccountDeletionNeedsTheIdToken)
{
    const Tokens tokens = exchange(cloud.issueCode());
    const Call deletion { web::http::methods::POST, "/" + environment.delete_user_path, "",
        "text/plain; charset=utf-8" };
    EXPECT_EQ(send(environment.user_service_base_uri, config, bearer(deletion, tokens.access)).status, 401);
    EXPECT_EQ(send(environment.user_service_base_uri, config, bearer(deletion, tokens.id)).status, 200);
    // The attempt refused with 401 must not be counted.
    EXPECT_EQ(cloud.deletionRequests(), 1);
}

TEST_F(SimCloudTest, BackupsSaveListByPagesFetchAndDelete)
{
    const Tokens tokens = exchange(cloud.issueCode());
    const std::string user = cloud.accountId();
    // Five matching backups at two to a page give pages of 2, 2 and 1, hence the three pages
    // expected below.
    cloud.setBackupPageSize(2);
    for (const char* title : { "one", "two", "three", "four", "five" }) {
        const Reply saved = product(bearer(json_post("/vael-backup/save",
                                               { { "user-id", user }, { "title", title },
                                                   { "product-family", "brantor-vx" }, { "data", "AAEC" } }),
            tokens.id));
        ASSERT_EQ(saved.status, 204) << saved.body;
    }
    // A backup of another family: it must not appear in the list, yet it counts in the total at
    // the end.
    product(bearer(json_post("/vael-backup/save",
                       { { "user-id", user }, { "title", "other family" }, { "product-family", "dravik-vx" },
                           { "data", "" } }),
        tokens.id));

    std::vector<std::string> titles;
    std::vector<std::uint64_t> timestamps;
    std::uint64_t next = 0;
    int pages = 0;
    // Starts at 0 and passes the next-timestamp of one reply on to the next request. A reply
    // without that field reads as 0 and ends the loop, and the limit of 10 pages stops a service
    // that would go on for ever.
    do {
        const Reply page = product(bearer(
            json_post("/vael-backup/list",
                { { "user-id", user }, { "product-family", "brantor-vx" }, { "next-timestamp", next } }),
            tokens.id));
        ASSERT_EQ(page.status, 200);
        const Json reply = page.json();
        for (const Json& item : reply.at("backups")) {
            titles.push_back(item.at("title"));
            timestamps.push_back(item.at("timestamp"));
        }
        next = reply.value("next-timestamp", std::uint64_t { 0 });
        ++pages;
    } while (next != 0 && pages < 10);
    EXPECT_EQ(pages, 3);
    // Lists run from newest to oldest, so the last timestamp belongs to "one". ASSERT, because
    // back() below needs a list that is not empty.
    ASSERT_EQ(titles, (std::vector<std::string> { "five", "four", "three", "two", "one" }));

    // A backup is addressed by its account and its timestamp, so the timestamp from the list
    // serves as its ID.
    const std::string path = "/vael-backup/backup/" + user + "/" + std::to_string(timestamps.back());
    const Reply fetched = product(bearer(Call { web::http::methods::GET, path }, tokens.id));
    ASSERT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.json().at("data"), "AAEC");
    EXPECT_EQ(fetched.json().at("title"), "one");
    EXPECT_EQ(fetched.json().at("timestamp"), timestamps.back());

    EXPECT_EQ(product(bearer(Call { web::http::methods::DEL, path }, tokens.id)).status, 204);
    EXPECT_EQ(product(bearer(Call { web::http::methods::GET, path }, tokens.id)).status, 404);
    // Six were saved, counting the other family's, and one was deleted.
    EXPECT_EQ(cloud.backups().size(), 5u);

    // Another account's backups and requests without the ID token are refused.
    EXPECT_EQ(
        product(bearer(Call { web::http::methods::GET, "/vael-backup/backup/someone-else/1" }, tokens.id))
            .status,
        403);
    // The same path gave 404 with the ID token; without a token the answer is 401, so the sign-in
    // is checked before the backup is looked up.
    EXPECT_EQ(product(Call { web::http::methods::GET, path }).status, 401);
    EXPECT_EQ(
        product(bearer(json_post("/vael-backup/list", { { "user-id", user } }), tokens.access)).status, 401);
}

TEST_F(SimCloudTest, FirmwareCatalogueNeedsNoSignIn)
{
    cloud.setFirmwareRange("brantor-vx", "2.0.0", "2.1.999");
    const Json body { { "product-family", "brantor-vx" }, { "platform", "desktop" }, { "app-name", "vael" },
        { "app-version", "1.0.0" } };
    const Reply reply = product(json_post("/vael/firmware/mobile", body));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json(), (Json { { "min-firmware", "2.0.0" }, { "max-firmware", "2.1.999" } }));

    Json unknown = body;
    unknown["product-family"] = "kazoo";
    // A product family without a firmware range gives 404, while a request that leaves the family
    // out gives 400.
    EXPECT_EQ(product(json_post("/vael/firmware/mobile", unknown)).status, 404);
    EXPECT_EQ(product(json_post("/vael/firmware/mobile", Json { { "platform", "desktop" } })).status, 400);
}

TEST_F(SimCloudTest, AnalyticsChecksCredentialsAndTheEventShape)
{
    cloud.setAnalyticsCredentials("dGVzdC1rZXk6");
    const auto post = [&](const std::string& path, const Json& body, const std::string& credentials) {
        Call call = json_post(path, body);
        call.headers["Authorization"] = "Basic " + credentials;
        return send(cloud.analytics().baseUri(), config, call).status;
    };
    EXPECT_EQ(
        post("/v1/track", { { "event", "Launch" }, { "userId", "u" }, { "properties", Json::object() } },
            "dGVzdC1rZXk6"),
        200);
    EXPECT_EQ(post("/v1/identify", { { "userId", "u" }, { "traits", Json::object() } }, "dGVzdC1rZXk6"), 200);
    EXPECT_EQ(post("/v1/screen", { { "name", "Editor" }, { "anonymousId", "a" } }, "dGVzdC1rZXk6"), 200);
    EXPECT_EQ(post("/v1/alias", { { "previousId", "a" }, { "userId", "u" } }, "dGVzdC1rZXk6"), 200);
    EXPECT_EQ(post("/v1/track", { { "event", "Launch" } }, "wrong"), 401);
    // The credentials are right but previousId is missing, so the refusal concerns the shape of
    // the event.
    EXPECT_EQ(post("/v1/alias", { { "userId", "u" } }, "dGVzdC1rZXk6"), 400);
    // Four accepted and two refused: refused requests are recorded as well.
    EXPECT_EQ(cloud.analytics().requests().size(), 6u);
}

TEST_F(SimCloudTest, ScriptedRepliesComeFirstThenTheDefaultReturns)
{
    ScriptedReply busy;
    busy.status = 503;
    busy.reason = "Busy Right Now";
    busy.contentType = "text/plain";
    busy.body = "later";
    busy.delay = 50ms;
    // Scripted paths match as prefixes: "/oauth2/user" also covers the "/oauth2/userInfo"
    // requested below. Without a count the reply is used once.
    cloud.signIn().script("GET", "/oauth2/user", busy);
    // The count of -1 keeps the reply in force, so the loop below gets a 500 both times.
    cloud.signIn().script("", "/logout", ScriptedReply::empty(500), -1);

    const Call info = bearer(Call { web::http::methods::GET, "/oauth2/userInfo?probe=1" }, "nobody");
    const auto started = std::chrono::steady_clock::now();
    const Reply scripted = signIn(info);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
    EXPECT_EQ(scripted.status, 503);
    EXPECT_EQ(scripted.reason, "Busy Right Now");
    EXPECT_EQ(scripted.contentType, "text/plain");
    EXPECT_EQ(scripted.body, "later");
    // The scripted reply is used up, so the default handler answers and rejects the unknown token.
    EXPECT_EQ(signIn(info).status, 401);

    for (int i = 0; i < 2; ++i) {
        const Reply bare = signIn(Call { web::http::methods::GET, "/logout" });
        EXPECT_EQ(bare.status, 500);
        EXPECT_FALSE(bare.headers.has(web::http::header_names::content_type));
    }

    // The first request got a scripted answer and is recorded all the same, with the query split
    // from the path.
    const RecordedRequest first = cloud.signIn().requests().front();
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(first.path, "/oauth2/userInfo");
    EXPECT_EQ(first.query, "probe=1");
    EXPECT_EQ(first.header("authorization"), "Bearer nobody");
}

TEST_F(SimCloudTest, AHandlerThatThrowsAnswers500WithItsMessage)
{
    // Shares the cloud's certificates, so the config that trusts the cloud also accepts this
    // service.
    SimService broken("broken", cloud.certificates(),
        [](const RecordedRequest&) -> ScriptedReply { throw std::runtime_error("no \"such\" thing"); });
    const Reply reply = send(broken.baseUri(), config, Call { web::http::methods::GET, "/" });
    EXPECT_EQ(reply.status, 500);
    // The quotes in the message must be escaped in the JSON body; otherwise parsing would fail or
    // the text would differ.
    EXPECT_EQ(reply.json().at("error"), "no \"such\" thing");
}

TEST_F(SimCloudTest, StoppingAnswersADelayedReplyAtOnce)
{
    auto service = std::make_unique<SimService>(
        "slow", cloud.certificates(), [](const RecordedRequest&) { return ScriptedReply::empty(204); });
    ScriptedReply slow = ScriptedReply::empty(200);
    slow.delay = 60s;
    service->script("", "/", slow, -1);
    // Uses its own client, because send would block until the reply had come.
    web::http::client::http_client client(service->baseUri(), config);
    auto pending = connect::whole_reply(client.request(web::http::methods::GET, "/wait"));
    // The service may be stopped only after the request has arrived; otherwise there would be no
    // delayed reply to cut short.
    ASSERT_TRUE(service->waitForRequests(1, qoru::test::deadline(5s)));
    const auto started = std::chrono::steady_clock::now();
    service.reset();
    // The scripted delay is 60 s, so finishing within 30 s shows that the destructor did not sit
    // it out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    try {
        EXPECT_EQ(pending.get().status_code(), 503);
    } catch (const web::http::http_exception&) {
        // The connection may also simply be closed; either way nobody waits a minute.
    }
}

} // namespace
} // namespace qoru::sim
