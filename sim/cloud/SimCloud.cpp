// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/SimCloud.h"

#include <cpprest/asyncrt_utils.h>
#include <cpprest/base_uri.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <set>

namespace qoru::sim {

namespace {

using Json = nlohmann::json;

// Serialises a JSON value into a reply with the default application/json content type. dump()
// throws on text that is not valid UTF-8, which SimService turns into a 500.
ScriptedReply json_reply(int status, const Json& body)
{
    return ScriptedReply::json(status, body.dump());
}

ScriptedReply error_reply(int status, const std::string& error)
{
    return json_reply(status, Json { { "error", error } });
}

ScriptedReply not_found()
{
    return error_reply(404, "not_found");
}

// "name=value&..." of a form body or a query, each part with "+" as space and percent-decoded.
// Throws the URI library's exception for a bad escape.
std::map<std::string, std::string> parse_form(const std::string& text)
{
    std::map<std::string, std::string> fields;
    auto decode = [](std::string part) {
        // The plus signs go first: decoding first would turn an escaped plus into a space as well.
        // "a%2Bb+c" becomes "a%2Bb c", then "a+b c".
        std::replace(part.begin(), part.end(), '+', ' ');
        return web::uri::decode(part);
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        // Clamping npos to the text's size makes the last field end at the end; start then becomes
        // size + 1 and the loop stops. Splitting happens before decoding, so an escaped "&" or "="
        // stays part of its value.
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            // Only the first "=" separates, so "a=b=c" gives a the value "b=c". A part without "="
            // gets an empty value, and a repeated name keeps its last value.
            fields[decode(pair.substr(0, equals))]
                = equals == std::string::npos ? std::string() : decode(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return fields;
}

// The token after a case-sensitive "Bearer ", or empty for an absent header or another scheme.
// Empty never counts as valid, because every issued token starts with its kind and a dash.
std::string bearer_token(const RecordedRequest& request)
{
    const std::string authorization = request.header("Authorization");
    const std::string prefix = "Bearer ";
    return authorization.compare(0, prefix.size(), prefix) == 0 ? authorization.substr(prefix.size())
                                                                : std::string();
}

// The client id of a Basic "Authorization" header ("id:secret", each form-encoded), or empty.
std::string basic_client_id(const RecordedRequest& request)
{
    const std::string authorization = request.header("Authorization");
    const std::string prefix = "Basic ";
    if (authorization.compare(0, prefix.size(), prefix) != 0) {
        return {};
    }
    try {
        // Both malformed Base64 and a bad percent escape throw, and both end as an empty id.
        const auto bytes = utility::conversions::from_base64(authorization.substr(prefix.size()));
        const std::string credentials(bytes.begin(), bytes.end());
        // The split comes before the decoding so that an escaped colon inside the id does not cut
        // it short. Without a colon the whole text is taken as the id.
        return web::uri::decode(credentials.substr(0, credentials.find(':')));
    } catch (const std::exception&) {
        return {};
    }
}

// A JSON object body, or a discarded value.
Json parse_object(const std::string& body)
{
    // With exceptions switched off, malformed text parses to a discarded value. Arrays, strings
    // and numbers are mapped to the same value below, so callers need a single is_discarded()
    // check.
    Json json = Json::parse(body, nullptr, false);
    return json.is_object() ? json : Json(Json::value_t::discarded);
}

// Handlers check with this before they call at() and get<std::string>(), which would throw for an
// absent key or another type.
bool has_string(const Json& object, const char* key)
{
    return object.contains(key) && object.at(key).is_string();
}

// Splits after the leading slash and keeps empty segments: "/a/b" gives "a" and "b", "/a/" gives
// "a" and "", and an empty path gives none. Segments stay percent-encoded.
std::vector<std::string> split_path(const std::string& path)
{
    std::vector<std::string> segments;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// The S256 code challenge of a PKCE code verifier: unpadded Base64URL of its SHA-256.
std::string s256_challenge(const std::string& verifier)
{
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    EVP_Digest(verifier.data(), verifier.size(), digest.data(), &size, EVP_sha256(), nullptr);
    // SHA-256 fills 32 bytes of the larger buffer; leaving the rest in would change the encoding.
    // 32 bytes make 44 Base64 characters, of which the last is padding, so the challenge has 43.
    digest.resize(size);
    std::string text = utility::conversions::to_base64(digest);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::find(text.begin(), text.end(), '='), text.end());
    return text;
}

} // namespace

// What the five services share: each handler method turns a request into a reply by reading or
// changing these fields. Handlers and SimCloud's own methods may run on different threads, so one
// mutex guards everything. It is not recursive: validId() and the handlers lock it themselves,
// while token(), issueCode() and endSession() expect it to be held already.
struct SimCloud::State {
    mutable std::mutex mutex;
    std::mt19937_64 random { std::random_device {}() };
    std::string clientId;
    // Kept as text and sent as it stands, so a test can also supply a profile that is incomplete
    // or not JSON at all.
    std::string userInfo = Json {
        { "sub", "4f1c2a9e-0b7d-4e55-9a63-2d8e51c0f7aa" },
        { "email", "sam.player@example.invalid" },
        { "email_verified", "true" },
        { "given_name", "Sam" },
        { "family_name", "Player" },
        { "username", "signin-user-0001" },
        { "custom:country_code", "NZ" },
    }.dump();
    std::string accountId = "acct-7c41e0d2";
    // Only reported to the client as "expires_in". No token lapses with time here; tokens end
    // through endSession().
    std::int64_t tokenLifetime = 3600;
    std::string codeSuffix;
    bool redirectWithToken = false;
    // Codes issued and not yet exchanged; an exchange removes its code.
    std::set<std::string> codes;
    // The S256 challenge a code was issued under; its exchange must bring the matching verifier.
    std::map<std::string, std::string> challenges;
    // A token is honoured exactly as long as it is in the set of its kind, so an access token is
    // refused where an ID token is needed.
    std::set<std::string> accessTokens;
    std::set<std::string> idTokens;
    std::set<std::string> refreshTokens;
    int deletions = 0;

    std::size_t pageSize = 10;
    // The highest timestamp used so far. Deleting a backup does not lower it, so saving never
    // hands out the identifier of a deleted backup again.
    std::uint64_t lastTimestamp = 0;
    // Keyed by the backup's own timestamp. The map's order is what lets listBackups() walk from
    // newest to oldest.
    std::map<std::uint64_t, Backup> backups;
    // Product family to its minimum and maximum firmware, in that order.
    std::map<std::string, std::pair<std::string, std::string>> firmware;

    std::string analyticsCredentials;

    // Callers hold the mutex.
    std::string token(const char* kind)
    {
        static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string text = std::string(kind) + "-";
        // The array's size counts the terminating null: 37 for 36 characters. The inclusive upper
        // bound is therefore 35, the index of the last real character.
        std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
        for (int i = 0; i < 24; ++i) {
            text.push_back(alphabet[pick(random)]);
        }
        return text;
    }

    // Every token handed out stops working. Callers hold the mutex.
    void endSession()
    {
        // Codes and their challenges are left alone, so a code issued before a sign-out can still
        // be exchanged afterwards.
        accessTokens.clear();
        idTokens.clear();
        refreshTokens.clear();
    }

    // Takes the mutex itself and releases it before returning, so a handler must call it before
    // locking; calling it with the mutex held would deadlock.
    bool validId(const RecordedRequest& request) const
    {
        std::lock_guard lock(mutex);
        return idTokens.count(bearer_token(request)) != 0;
    }

    // ---- sign-in service ----

    ScriptedReply login(const RecordedRequest& request)
    {
        const auto query = parse_form(request.query);
        const auto field = [&](const char* key) {
            const auto found = query.find(key);
            return found == query.end() ? std::string() : found->second;
        };
        std::lock_guard lock(mutex);
        // The parameters are checked before anything is issued, so a refused request leaves no
        // code or token behind.
        if (field("response_type") != "code" || field("redirect_uri").empty()) {
            return error_reply(400, "invalid_request");
        }
        if (!clientId.empty() && field("client_id") != clientId) {
            return error_reply(400, "invalid_client");
        }
        // A request without a challenge is accepted as one without PKCE. With a challenge, S256
        // must be named, since that is the only form the exchange can verify.
        if (!field("code_challenge").empty() && field("code_challenge_method") != "S256") {
            return error_reply(400, "invalid_request");
        }
        std::string grant;
        // This variant issues an access token alone, with no ID or refresh token, and leaves any
        // code challenge unused.
        if (redirectWithToken) {
            const std::string access = token("access");
            accessTokens.insert(access);
            grant = "access_token=" + web::uri::encode_data_string(access) + "&token_type=bearer";
        } else {
            const std::string code = issueCode();
            // Stored under the code so that tokenExchange() can find it. A code with no entry here
            // is exchanged without a verifier.
            if (!field("code_challenge").empty()) {
                challenges[code] = field("code_challenge");
            }
            grant = "code=" + web::uri::encode_data_string(code);
        }
        ScriptedReply reply = ScriptedReply::empty(302);
        const std::string redirect = field("redirect_uri");
        // The grant joins a query the redirect_uri may already have: one ending in "/cb" gets
        // "?code=...", one ending in "/cb?x=1" gets "&code=...". The state was decoded by
        // parse_form(), so it is encoded again here; it is sent even when empty.
        reply.headers["Location"] = redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + grant
            + "&state=" + web::uri::encode_data_string(field("state"));
        return reply;
    }

    // Callers hold the mutex.
    std::string issueCode()
    {
        // The suffix is part of the stored code, so the client has to send it back intact for the
        // exchange to succeed.
        std::string code = token("code") + codeSuffix;
        codes.insert(code);
        return code;
    }

    // Issues a fresh access and ID token for either grant. Tokens from earlier exchanges stay
    // valid beside the new ones until the session ends.
    ScriptedReply tokenExchange(const RecordedRequest& request)
    {
        const auto form = parse_form(request.body);
        const auto field = [&](const char* key) {
            const auto found = form.find(key);
            return found == form.end() ? std::string() : found->second;
        };
        std::lock_guard lock(mutex);
        // The client may name itself in the form or in a Basic header; the request is refused only
        // when neither matches. The secret in the header is not checked.
        if (!clientId.empty() && field("client_id") != clientId && basic_client_id(request) != clientId) {
            return error_reply(400, "invalid_client");
        }
        Json reply { { "token_type", "Bearer" }, { "expires_in", tokenLifetime } };
        const std::string grant = field("grant_type");
        if (grant == "authorization_code") {
            // erase() looks the code up and spends it in one step, so a second exchange of the
            // same code finds nothing and gets invalid_grant.
            if (codes.erase(field("code")) == 0) {
                return error_reply(400, "invalid_grant");
            }
            // A code is spent by a wrong verifier too, as an intercepted one should be.
            const auto challenge = challenges.find(field("code"));
            if (challenge != challenges.end()) {
                const bool proven = s256_challenge(field("code_verifier")) == challenge->second;
                // Dropped whether or not the verifier matched, since the code is already gone; the
                // comparison comes first because erasing invalidates the iterator.
                challenges.erase(challenge);
                if (!proven) {
                    return error_reply(400, "invalid_grant");
                }
            }
            const std::string refresh = token("refresh");
            refreshTokens.insert(refresh);
            reply["refresh_token"] = refresh;
        } else if (grant == "refresh_token") {
            // Like common sign-in services, a refresh keeps the refresh token and sends none back.
            if (refreshTokens.count(field("refresh_token")) == 0) {
                return error_reply(400, "invalid_grant");
            }
        } else {
            return error_reply(400, "unsupported_grant_type");
        }
        const std::string access = token("access");
        const std::string id = token("id");
        accessTokens.insert(access);
        idTokens.insert(id);
        reply["access_token"] = access;
        reply["id_token"] = id;
        return json_reply(200, reply);
    }

    ScriptedReply userInfoReply(const RecordedRequest& request)
    {
        std::lock_guard lock(mutex);
        if (accessTokens.count(bearer_token(request)) == 0) {
            return error_reply(401, "invalid_token");
        }
        return ScriptedReply::json(200, userInfo);
    }

    // Needs no token and ends every session token, whoever asks.
    ScriptedReply logout()
    {
        std::lock_guard lock(mutex);
        endSession();
        return ScriptedReply::empty(200);
    }

    // Matches method and path exactly. The path excludes the query, so the parameters of /login do
    // not matter here; a known path with the wrong method is a 404 too.
    ScriptedReply signInService(const RecordedRequest& request)
    {
        if (request.method == "GET" && request.path == "/login") {
            return login(request);
        }
        if (request.method == "POST" && request.path == "/oauth2/token") {
            return tokenExchange(request);
        }
        if (request.method == "GET" && request.path == "/oauth2/userInfo") {
            return userInfoReply(request);
        }
        if (request.method == "GET" && request.path == "/logout") {
            return logout();
        }
        return not_found();
    }

    // ---- account API and user service ----

    ScriptedReply accountApi(const RecordedRequest& request)
    {
        if (request.method != "GET" || request.path != "/tokens/validate") {
            return not_found();
        }
        if (!validId(request)) {
            return error_reply(401, "invalid_token");
        }
        std::lock_guard lock(mutex);
        // The doubled braces make "data" an object; with single ones the library would build the
        // array ["id", ...].
        return json_reply(200, Json { { "data", { { "id", accountId } } } });
    }

    ScriptedReply userService(const RecordedRequest& request)
    {
        if (request.method != "POST" || request.path != "/request-user-deletion") {
            return not_found();
        }
        if (!validId(request)) {
            return error_reply(401, "invalid_token");
        }
        std::lock_guard lock(mutex);
        // Counted only once the ID token has proved valid. Ending the session invalidates that
        // same token, so repeating the request gets 401 and the count stays at 1. Stored backups
        // are not removed.
        ++deletions;
        endSession();
        return json_reply(200, Json::object());
    }

    // ---- product API ----

    ScriptedReply saveBackup(const Json& body)
    {
        if (!has_string(body, "title") || !has_string(body, "product-family") || !has_string(body, "data")) {
            return error_reply(400, "invalid_backup");
        }
        std::lock_guard lock(mutex);
        // A backup's timestamp is whole seconds since 1970, as the service keeps it.
        const auto now = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
        // Timestamps identify backups, so they never repeat: backups made within one second take
        // the following seconds.
        lastTimestamp = std::max(lastTimestamp + 1, now);
        backups[lastTimestamp] = Backup { lastTimestamp, body.at("user-id").get<std::string>(),
            body.at("title").get<std::string>(), body.at("product-family").get<std::string>(),
            body.at("data").get<std::string>() };
        return ScriptedReply::empty(204);
    }

    // Pages run from newest to oldest. With a page size of 2 and backups at 10, 20 and 30, a
    // "next-timestamp" of 0 gives 30 and 20 plus "next-timestamp" 20; sending 20 back gives 10 and
    // no further marker.
    ScriptedReply listBackups(const Json& body)
    {
        // The parser stores a non-negative integer as unsigned, so negative numbers, fractions and
        // strings are refused here.
        if (!has_string(body, "product-family") || !body.contains("next-timestamp")
            || !body.at("next-timestamp").is_number_unsigned()) {
            return error_reply(400, "invalid_list_request");
        }
        const auto family = body.at("product-family").get<std::string>();
        const auto next = body.at("next-timestamp").get<std::uint64_t>();
        const auto user = body.at("user-id").get<std::string>();
        std::lock_guard lock(mutex);
        Json page = Json::array();
        std::uint64_t last = 0;
        bool more = false;
        for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
            const Backup& backup = it->second;
            // The bound is exclusive because the marker is the last backup already sent. Zero
            // stands for no bound, which is how a first page is asked for.
            if (backup.userId != user || backup.productFamily != family
                || (next != 0 && backup.timestamp >= next)) {
                continue;
            }
            // Tested only on a further matching backup, so a page that is exactly full with
            // nothing after it carries no marker.
            if (page.size() == pageSize) {
                more = true;
                break;
            }
            page.push_back(Json { { "title", backup.title }, { "product-family", backup.productFamily },
                { "timestamp", backup.timestamp } });
            last = backup.timestamp;
        }
        Json reply { { "backups", page } };
        if (more) {
            reply["next-timestamp"] = last;
        }
        return json_reply(200, reply);
    }

    ScriptedReply oneBackup(const RecordedRequest& request)
    {
        // Split while still encoded, so an escaped slash in the user id does not add a segment. A
        // trailing slash does add an empty one and leads to 404.
        const auto segments = split_path(request.path);
        // vael-backup / backup / user id / timestamp
        if (segments.size() != 4) {
            return not_found();
        }
        std::uint64_t timestamp = 0;
        try {
            std::size_t used = 0;
            timestamp = std::stoull(segments[3], &used);
            // stoull() stops at the first character that is no digit, so "12x" would pass as 12
            // without this check. Text without a number, or one too large, throws and is a 404 as
            // well.
            if (used != segments[3].size()) {
                return not_found();
            }
        } catch (const std::exception&) {
            return not_found();
        }
        std::lock_guard lock(mutex);
        // The account is checked before the lookup, so another user's path gives 403 whether or
        // not that backup exists.
        if (web::uri::decode(segments[2]) != accountId) {
            return error_reply(403, "forbidden");
        }
        const auto found = backups.find(timestamp);
        // addBackup() can store backups of other users; asked for under this account, they look
        // absent.
        if (found == backups.end() || found->second.userId != accountId) {
            return not_found();
        }
        if (request.method == "DELETE") {
            backups.erase(found);
            return ScriptedReply::empty(204);
        }
        const Backup& backup = found->second;
        return json_reply(200,
            Json { { "title", backup.title }, { "product-family", backup.productFamily },
                { "timestamp", backup.timestamp }, { "data", backup.data } });
    }

    ScriptedReply firmwareCatalogue(const RecordedRequest& request)
    {
        const Json body = parse_object(request.body);
        // All four fields must be strings, but only the product family selects the range.
        if (body.is_discarded() || !has_string(body, "product-family") || !has_string(body, "platform")
            || !has_string(body, "app-name") || !has_string(body, "app-version")) {
            return error_reply(400, "invalid_request");
        }
        std::lock_guard lock(mutex);
        const auto found = firmware.find(body.at("product-family").get<std::string>());
        if (found == firmware.end()) {
            return not_found();
        }
        return json_reply(
            200, Json { { "min-firmware", found->second.first }, { "max-firmware", found->second.second } });
    }

    // The order of checks decides the error: the catalogue is served before any token check, an
    // unknown route is 404, then a bad token 401, a malformed body 400 and a foreign user id 403.
    ScriptedReply productApi(const RecordedRequest& request)
    {
        if (request.method == "POST" && request.path == "/vael/firmware/mobile") {
            return firmwareCatalogue(request);
        }
        const bool save = request.method == "POST" && request.path == "/vael-backup/save";
        const bool list = request.method == "POST" && request.path == "/vael-backup/list";
        // rfind() from position 0 can match only at the start, which makes this a prefix test.
        const bool one = (request.method == "GET" || request.method == "DELETE")
            && request.path.rfind("/vael-backup/backup/", 0) == 0;
        if (!save && !list && !one) {
            return not_found();
        }
        if (!validId(request)) {
            return error_reply(401, "invalid_token");
        }
        if (one) {
            return oneBackup(request);
        }
        const Json body = parse_object(request.body);
        if (body.is_discarded() || !has_string(body, "user-id")) {
            return error_reply(400, "invalid_request");
        }
        {
            // The inner scope releases the mutex before saveBackup() or listBackups() locks it
            // again; holding it across that call would deadlock.
            std::lock_guard lock(mutex);
            if (body.at("user-id").get<std::string>() != accountId) {
                return error_reply(403, "forbidden");
            }
        }
        return save ? saveBackup(body) : listBackups(body);
    }

    // ---- analytics ----

    ScriptedReply analytics(const RecordedRequest& request)
    {
        // The fields each endpoint insists on. Built once and only read afterwards, so it needs no
        // lock.
        static const std::map<std::string, std::vector<const char*>> required {
            { "/v1/track", { "event" } },
            { "/v1/identify", { "userId", "traits" } },
            { "/v1/screen", { "name" } },
            { "/v1/alias", { "previousId", "userId" } },
        };
        const auto endpoint = required.find(request.path);
        if (request.method != "POST" || endpoint == required.end()) {
            return not_found();
        }
        {
            std::lock_guard lock(mutex);
            // Compared as the encoded text, without decoding it, and before the body is looked at.
            if (!analyticsCredentials.empty()
                && request.header("Authorization") != "Basic " + analyticsCredentials) {
                return error_reply(401, "unauthorized");
            }
        }
        const Json body = parse_object(request.body);
        if (body.is_discarded()) {
            return error_reply(400, "invalid_json");
        }
        for (const char* key : endpoint->second) {
            // Presence is enough: a null value passes. The first absent field in the table's order
            // is named, so an identify call with only "userId" gets "missing traits".
            if (!body.contains(key)) {
                return error_reply(400, std::string("missing ") + key);
            }
        }
        return json_reply(200, Json { { "success", true } });
    }
};

// Every service starts listening as it is created, so the certificates and the state must exist
// first; their place in the class declaration ensures that.
SimCloud::SimCloud()
    : state_(std::make_shared<State>())
{
    auto make = [this](const char* name, ScriptedReply (State::*handler)(const RecordedRequest&)) {
        // The handler captures its own share of the state and not the SimCloud, so the state lives
        // as long as any handler copy does.
        std::shared_ptr<State> state = state_;
        return std::make_unique<SimService>(name, certificates_,
            [state, handler](const RecordedRequest& request) { return ((*state).*handler)(request); });
    };
    signIn_ = make("sign-in", &State::signInService);
    accountApi_ = make("account-api", &State::accountApi);
    userService_ = make("user-service", &State::userService);
    productApi_ = make("product-api", &State::productApi);
    analytics_ = make("analytics", &State::analytics);
}

// Members go in reverse order of declaration, so the services are destroyed one by one, analytics
// first, each waiting for its outstanding replies before it closes.
SimCloud::~SimCloud() = default;

void SimCloud::setClientId(std::string clientId)
{
    std::lock_guard lock(state_->mutex);
    state_->clientId = std::move(clientId);
}

void SimCloud::setUserInfo(std::string json)
{
    std::lock_guard lock(state_->mutex);
    state_->userInfo = std::move(json);
}

// Backups already stored keep their old user id, so after a change clients can neither list nor
// fetch them until the former id is set again.
void SimCloud::setAccountId(std::string accountId)
{
    std::lock_guard lock(state_->mutex);
    state_->accountId = std::move(accountId);
}

std::string SimCloud::accountId() const
{
    std::lock_guard lock(state_->mutex);
    return state_->accountId;
}

void SimCloud::setTokenLifetime(std::int64_t seconds)
{
    std::lock_guard lock(state_->mutex);
    state_->tokenLifetime = seconds;
}

// Takes the lock that State::issueCode() expects. No challenge is recorded, so the code can be
// exchanged without a verifier.
std::string SimCloud::issueCode()
{
    std::lock_guard lock(state_->mutex);
    return state_->issueCode();
}

void SimCloud::setCodeSuffix(std::string suffix)
{
    std::lock_guard lock(state_->mutex);
    state_->codeSuffix = std::move(suffix);
}

void SimCloud::setLoginRedirectsWithToken(bool token)
{
    std::lock_guard lock(state_->mutex);
    state_->redirectWithToken = token;
}

bool SimCloud::refreshTokenValid(const std::string& refreshToken) const
{
    std::lock_guard lock(state_->mutex);
    return state_->refreshTokens.count(refreshToken) != 0;
}

int SimCloud::deletionRequests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->deletions;
}

// A code not yet exchanged does not count as an open session.
bool SimCloud::sessionOpen() const
{
    std::lock_guard lock(state_->mutex);
    return !state_->refreshTokens.empty() || !state_->accessTokens.empty() || !state_->idTokens.empty();
}

void SimCloud::setBackupPageSize(std::size_t size)
{
    std::lock_guard lock(state_->mutex);
    // A size of 0 would make every non-empty list an empty page with marker 0, which asks for the
    // first page again, so a client would never finish.
    state_->pageSize = std::max<std::size_t>(size, 1);
}

void SimCloud::addBackup(Backup backup)
{
    std::lock_guard lock(state_->mutex);
    // Keeps later saves above this timestamp so they cannot overwrite the added backup. Adding one
    // with a timestamp already in use replaces the earlier one.
    state_->lastTimestamp = std::max(state_->lastTimestamp, backup.timestamp);
    // Reading the timestamp beside the move is fine: std::move only casts, and the assignment that
    // empties the strings runs after the key is read.
    state_->backups[backup.timestamp] = std::move(backup);
}

// A copy of all users' backups, oldest first, the reverse of the order clients get.
std::vector<SimCloud::Backup> SimCloud::backups() const
{
    std::lock_guard lock(state_->mutex);
    std::vector<Backup> all;
    for (const auto& [timestamp, backup] : state_->backups) {
        all.push_back(backup);
    }
    return all;
}

// Replaces any range set earlier for the family. The versions are passed on as text, without a
// check that the minimum is the lower one.
void SimCloud::setFirmwareRange(std::string productFamily, std::string minimum, std::string maximum)
{
    std::lock_guard lock(state_->mutex);
    state_->firmware[std::move(productFamily)] = { std::move(minimum), std::move(maximum) };
}

// Takes the text exactly as it appears in the header, so it must already be encoded.
void SimCloud::setAnalyticsCredentials(std::string credentials)
{
    std::lock_guard lock(state_->mutex);
    state_->analyticsCredentials = std::move(credentials);
}

} // namespace qoru::sim
