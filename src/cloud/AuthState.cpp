// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/AuthState.h"

#include "base/LogEscape.h"
#include "cloud/ApplicationVersion.h"
#include "cloud/AuthError.h"
#include "cloud/ClientConfig.h"
#include "cloud/OAuth2Exception.h"
#include "cloud/OAuth2Strings.h"
#include "cloud/ServiceSettings.h"
#include "cloud/WholeReply.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace qoru::connect {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

const char* const not_authenticated_text
    = "talsen-connect: AuthState: must be authenticated before you can create a client!";

// The library's oauth2 configuration carrying `token` as the bearer, the way `config` sends it.
web::http::oauth2::experimental::oauth2_config bearer_of(
    const web::http::oauth2::experimental::oauth2_config& config, const std::string& token)
{
    // Only the copy gets the token; the configuration passed in may be shared with other clients
    // and stays as it is.
    web::http::oauth2::experimental::oauth2_config copy = config;
    copy.set_token(web::http::oauth2::experimental::oauth2_token(token));
    return copy;
}

} // namespace

oauth2::oauth2_config make_oauth_config(const Environment& environment, const std::string& redirectUri)
{
    oauth2::oauth2_config config(environment.client_id, std::string(), environment.auth_uri(),
        environment.token_uri(), redirectUri, std::string(), std::string());
    config.set_http_basic_auth(false);
    return config;
}

// An empty clock falls back to the system clock. The token time and the checks against the
// threshold both read m_clock, so they are measured on the same scale.
AuthState::AuthState(const Environment& environment, const std::string& redirectUri, Clock clock)
    : m_environment(environment)
    , m_redirectUri(redirectUri)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); }))
    , m_config(make_oauth_config(environment, redirectUri))
{
}

AuthState::~AuthState() = default;

std::string AuthState::startLogin()
{
    std::lock_guard lock(m_mutex);
    // Works on m_config itself and not on a copy, because authenticate() later checks the redirect
    // against the state kept there.
    return m_config.build_authorization_uri(true);
}

// A redirect that does not belong to the sign-in in progress is refused by an exception thrown at
// once. An error the service reports and a failed exchange arrive as the value of the returned
// task instead.
pplx::task<std::exception_ptr> AuthState::authenticate(const std::string& redirectedUrl)
{
    auto [copy, generation] = snapshot();
    // First: only the redirect of the sign-in in progress may report an error or bring a code.
    web::uri redirected;
    try {
        try {
            redirected = web::uri(redirectedUrl);
        } catch (const web::uri_exception&) {
            // The URI library's text quotes the whole URL, the state and any code included.
            throw oauth2::foreign_redirect("redirected URI is not a valid URI.");
        }
        copy->verify_redirect(redirected);
    } catch (const oauth2::foreign_redirect& refused) {
        // A text of this module, naming nothing of the URL.
        SPDLOG_WARN("talsen-connect: sign-in redirect ignored: {}", refused.what());
        throw;
    }
    // An error redirect ends here without a token request and without touching a session that
    // already exists.
    if (const auto error = auth::get_auth_error(redirected, copy->state())) {
        return pplx::task_from_result(std::make_exception_ptr(std::runtime_error(*error)));
    }
    // With Keep, a failed code exchange leaves an earlier session in place.
    return runExchange(std::move(copy), generation, OnFailure::Keep,
        [redirected](oauth2::oauth2_config& config, oauth2::token_json_callback callback) {
            return config.token_from_redirected_uri(redirected, std::move(callback));
        });
}

pplx::task<std::exception_ptr> AuthState::startRefreshToken(const std::string& refreshToken)
{
    if (refreshToken.empty()) {
        throw std::invalid_argument("talsen-connect AuthState::startRefreshToken refreshToken is length 0");
    }
    // Built before the lock is taken, so that an exception here leaves the current session
    // unchanged.
    oauth2::oauth2_config fresh = make_oauth_config(m_environment, m_redirectUri);
    oauth2::oauth2_token token;
    token.refresh_token = refreshToken;
    fresh.set_token(std::move(token));

    std::shared_ptr<oauth2::oauth2_config> copy;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        // One session at a time: a stored refresh token blocks a second start. A refused attempt
        // clears it again through OnFailure::Clear, after which a new start is possible.
        if (m_storedRefreshToken) {
            throw std::logic_error("talsen-connect AuthState::startRefreshToken session already in progress");
        }
        // Until the exchange succeeds there is no client configuration, so makeClientDirect()
        // refuses instead of handing out a client of the previous session.
        m_clientConfig.reset();
        m_storedRefreshToken = refreshToken;
        m_config = std::move(fresh);
        // Exchanges that started earlier carry the old number and drop their results: one begun at
        // 4 finds 5 here and stores nothing.
        generation = ++m_generation;
        m_refresh.reset();
        // Copied under the same lock and after the assignment, so the exchange sees the new
        // refresh token and its number matches that session.
        copy = std::make_shared<oauth2::oauth2_config>(m_config);
    }
    return runExchange(std::move(copy), generation, OnFailure::Clear,
        [](oauth2::oauth2_config& config, oauth2::token_json_callback callback) {
            return config.token_from_refresh(std::move(callback));
        });
}

std::pair<std::shared_ptr<oauth2::oauth2_config>, std::uint64_t> AuthState::snapshot() const
{
    // One lock for both values, so the copy and the number belong to the same session.
    std::lock_guard lock(m_mutex);
    return { std::make_shared<oauth2::oauth2_config>(m_config), m_generation };
}

// Runs a token request on a private copy of the configuration, without holding the mutex. Results
// reach the shared state only through onTokenJson, onSuccessfulToken and onFailedToken, which
// compare the generation first. The task yields a null pointer for success and otherwise the error
// as a value. Its continuation uses `this`, so the object must outlive the task.
pplx::task<std::exception_ptr> AuthState::runExchange(std::shared_ptr<oauth2::oauth2_config> copy,
    std::uint64_t generation, OnFailure onFailure, const Exchange& exchange)
{
    pplx::task<void> started;
    try {
        started = exchange(*copy, onTokenJson(generation));
    } catch (...) {
        // An exchange that throws before it returns a task is turned into a failed task, so one
        // continuation handles both kinds of failure.
        started = pplx::task_from_exception<void>(std::current_exception());
    }
    // Observes every outcome, so no exception of the exchange is ever left unobserved.
    return started.then([this, copy, generation, onFailure](pplx::task<void> finished) -> std::exception_ptr {
        std::exception_ptr error;
        try {
            // get() rethrows the failure of the exchange, if there was one.
            finished.get();
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            try {
                onFailedToken(generation, onFailure, error);
            } catch (...) {
                // The exchange's own error is the one to report.
            }
            return error;
        }
        try {
            return onSuccessfulToken(generation, copy->token());
        } catch (...) {
            return std::current_exception();
        }
    });
}

oauth2::token_json_callback AuthState::onTokenJson(std::uint64_t generation)
{
    return [this, generation](const web::json::value& reply) {
        const std::string& key = oauth2::details::oauth2_strings::id_token;
        // A reply without a string ID token leaves the one from an earlier reply in place, so a
        // refresh that brings none does not lose it.
        if (!reply.has_string_field(key)) {
            return;
        }
        std::lock_guard lock(m_mutex);
        if (generation == m_generation) {
            m_idToken = reply.at(key).as_string();
        }
    };
}

std::exception_ptr AuthState::onSuccessfulToken(std::uint64_t generation, const oauth2::oauth2_token& token)
{
    // Created before the lock and before any member changes, so a failure here leaves the session
    // as it was.
    auto clientConfig = std::make_unique<web::http::client::http_client_config>(make_client_config());
    std::lock_guard lock(m_mutex);
    if (generation != m_generation) {
        // Signed out (or a new silent sign-in began) while this exchange ran: its tokens are dropped.
        return std::make_exception_ptr(std::runtime_error(
            "talsen-connect: AuthState: the session ended while its tokens were requested."));
    }
    m_config.set_token(token);
    if (!token.access_token.empty()) {
        m_lastTokenTime = m_clock();
    } else {
        // Without an access token there is no token time, hence no refresh threshold.
        m_lastTokenTime.reset();
    }
    // A refresh reply may omit the refresh token, which means the old one stays valid. With "r1"
    // stored, a reply holding only access token "a2" gives "a2" plus "r1"; a reply that also holds
    // "r2" replaces the stored "r1". Without this step the next refresh would have no token to
    // send.
    if (!token.access_token.empty() && token.refresh_token.empty() && m_storedRefreshToken) {
        oauth2::oauth2_token kept = token;
        kept.refresh_token = *m_storedRefreshToken;
        m_config.set_token(std::move(kept));
    } else if (!token.refresh_token.empty()) {
        m_storedRefreshToken = token.refresh_token;
    }
    // Must follow the updates of m_config above, since the client configuration takes its
    // authentication from there.
    clientConfig->set_oauth2(m_config.client_authentication());
    m_clientConfig = std::move(clientConfig);
    return nullptr;
}

void AuthState::onFailedToken(std::uint64_t generation, OnFailure onFailure, const std::exception_ptr& error)
{
    std::string text = "unknown error";
    bool unreachable = false;
    try {
        std::rethrow_exception(error);
    } catch (const web::http::http_exception& exception) {
        text = exception.what();
        unreachable = true;
    } catch (const std::exception& exception) {
        text = exception.what();
    } catch (...) {
    }
    // Error texts of this module carry no token, so the text may be logged; it may quote the server.
    SPDLOG_WARN("talsen-connect: token request failed: {}", log_escape(text));

    // Keep never clears. ClearUnlessUnreachable spares the session after an http_exception, so a
    // later makeClient() can try the refresh again, and clears it after any other error.
    const bool clear
        = onFailure == OnFailure::Clear || (onFailure == OnFailure::ClearUnlessUnreachable && !unreachable);
    if (!clear) {
        return;
    }
    oauth2::oauth2_config fresh = make_oauth_config(m_environment, m_redirectUri);
    std::lock_guard lock(m_mutex);
    // A failure that arrives late must not end a session that began in the meantime.
    if (generation == m_generation) {
        clearSessionLocked(std::move(fresh));
    }
}

pplx::task<std::exception_ptr> AuthState::refreshSessionToken()
{
    // Only makeClient() calls this, with the mutex free; it records the task as the refresh under way.
    auto [copy, generation] = snapshot();
    return runExchange(std::move(copy), generation, OnFailure::ClearUnlessUnreachable,
        [](oauth2::oauth2_config& config, oauth2::token_json_callback callback) {
            return config.token_from_refresh(std::move(callback));
        });
}

// Takes one of three ways: with no refresh due it answers at once, with one under way it waits for
// that one, and with one due it starts it and waits. The client is built only after the refresh,
// so it carries the new token.
pplx::task<AuthorizedClient> AuthState::makeClient(std::string baseUri, bool useIdToken)
{
    if (baseUri.empty()) {
        baseUri = m_environment.auth_base_uri;
    }
    const TimePoint now = m_clock();
    std::optional<pplx::task<std::exception_ptr>> refresh;
    bool startRefresh = false;
    // Lets m_refresh be set to a task before the refresh itself starts; refreshSessionToken()
    // takes the mutex, so it cannot be called inside the block below.
    pplx::task_completion_event<std::exception_ptr> outcome;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_refresh) {
            refresh = m_refresh;
        } else if (const auto threshold = thresholdLocked(); threshold && now >= *threshold) {
            // Recorded before the lock is released, so every later caller joins this refresh.
            m_refresh = pplx::create_task(outcome);
            refresh = m_refresh;
            startRefresh = true;
            generation = m_generation;
        }
    }
    if (!refresh) {
        // Here a missing session is thrown straight out of makeClient(), not delivered through the
        // task.
        return pplx::task_from_result(makeClientDirect(baseUri, useIdToken));
    }
    if (startRefresh) {
        // Ends in this continuation, which lets nothing escape: the waiting callers get every outcome.
        refreshSessionToken().then([this, outcome, generation](pplx::task<std::exception_ptr> done) {
            std::exception_ptr error;
            try {
                error = done.get();
                std::lock_guard lock(m_mutex);
                // After a change of session m_refresh has been reset already and may hold a newer
                // refresh, which must stay. In the normal case it is reset before the outcome is
                // set, so a caller that wakes up does not join a refresh that is over.
                if (generation == m_generation) {
                    m_refresh.reset();
                }
            } catch (...) {
                error = std::current_exception();
            }
            // Set after the lock is released, because the waiting continuations take the mutex in
            // makeClientDirect().
            outcome.set(error);
        });
    }
    return refresh->then([this, baseUri, useIdToken](std::exception_ptr error) {
        if (error) {
            // The error travels as a value up to here; rethrowing it makes the task of each
            // waiting caller fail with it.
            std::rethrow_exception(error);
        }
        return makeClientDirect(baseUri, useIdToken);
    });
}

AuthorizedClient AuthState::makeClientDirect(const std::string& baseUri, bool useIdToken)
{
    std::lock_guard lock(m_mutex);
    if (!m_clientConfig) {
        throw std::logic_error(not_authenticated_text);
    }
    // A copy, so a client handed out keeps its token even when the session is refreshed or cleared
    // afterwards.
    web::http::client::http_client_config config = *m_clientConfig;
    if (useIdToken) {
        if (!m_idToken || m_idToken->empty()) {
            throw std::logic_error("talsen-connect: AuthState: no ID token available!");
        }
        // The ID token takes the place of the access token, in this client's configuration only.
        config.set_oauth2(bearer_of(*config.oauth2(), *m_idToken));
    }
    return AuthorizedClient { web::uri(baseUri), std::move(config) };
}

pplx::task<void> AuthState::logout()
{
    // Goes through makeClient(), so a token past its threshold is refreshed before the request;
    // the empty address selects auth_base_uri.
    return makeClient(std::string(), false).then([this](AuthorizedClient client) {
        auto http = std::make_shared<web::http::client::http_client>(client.baseUri, client.config);
        return whole_reply(http->request(web::http::methods::GET, m_environment.logout_path))
            .then([this, http](web::http::http_response) { clearSession(); });
    });
}

pplx::task<void> AuthState::deleteAccount()
{
    // This request is authorised with the ID token, so it fails when the session has none.
    return makeClient(m_environment.user_service_base_uri, true).then([this](AuthorizedClient client) {
        auto http = std::make_shared<web::http::client::http_client>(client.baseUri, client.config);
        web::http::http_request request(web::http::methods::POST);
        request.set_request_uri(m_environment.delete_user_path);
        request.set_body(std::string(), "text/plain; charset=utf-8");
        request.headers().add("X-Client-Name", "vael_juce");
        request.headers().add("X-Client-Version", application_version());
        return whole_reply(http->request(request)).then([this, http](web::http::http_response response) {
            // Cleared before the status is checked, so the user is signed out even when the
            // service declines and the exception below reports it.
            clearSession();
            if (response.status_code() != web::http::status_codes::OK) {
                throw std::logic_error("Cannot delete automatically. You can send an email directly to "
                    + ServiceSettings::current()->support_email + " to request deletion.");
            }
        });
    });
}

bool AuthState::authenticated() const
{
    std::lock_guard lock(m_mutex);
    // Both tests are needed: a silent sign-in under way has no client configuration yet, and a
    // reply without an access token leaves a configuration that authorises nothing.
    return m_clientConfig && !m_config.token().access_token.empty();
}

boost::optional<std::string> AuthState::refreshToken() const
{
    std::lock_guard lock(m_mutex);
    // Set as soon as startRefreshToken() begins, so it may be a token the service has not accepted
    // yet.
    return m_storedRefreshToken;
}

bool AuthState::shouldRefreshSessionToken() const
{
    const auto threshold = refreshTokenThresholdTime();
    // The threshold itself already counts as due, the same rule makeClient() applies.
    return threshold && m_clock() >= *threshold;
}

boost::optional<TimePoint> AuthState::refreshTokenThresholdTime() const
{
    std::lock_guard lock(m_mutex);
    return thresholdLocked();
}

// The caller holds m_mutex. The threshold lies at three quarters of the token's lifetime: 3600
// seconds give 2700 after the token time, and 3599 give 2699.25, cut to 2699.
boost::optional<TimePoint> AuthState::thresholdLocked() const
{
    const std::int64_t expiresIn = m_config.token().expires_in;
    // Without a threshold makeClient() never starts a refresh. A lifetime of 0 does give one,
    // equal to the token time, so that token is due at once.
    if (!m_lastTokenTime || expiresIn == -1) {
        return boost::none;
    }
    // Single precision on purpose: the rule is defined on the float product, truncated.
    const float scaled = static_cast<float>(expiresIn) * 0.75f;
    // |scaled| < 2^63, so the conversion is defined; the clamp (about 136 years) keeps the time point
    // from overflowing for an absurd lifetime in a reply.
    constexpr std::int64_t limit = std::int64_t { 1 } << 32;
    const std::int64_t seconds = std::clamp(static_cast<std::int64_t>(scaled), -limit, limit);
    return *m_lastTokenTime + std::chrono::seconds(seconds);
}

void AuthState::clearSession()
{
    // Prepared outside the lock, so that the clearing itself only moves a finished configuration
    // into place.
    oauth2::oauth2_config fresh = make_oauth_config(m_environment, m_redirectUri);
    std::lock_guard lock(m_mutex);
    clearSessionLocked(std::move(fresh));
}

// The caller holds m_mutex for the whole sequence, so no other thread sees a session that is only
// partly cleared.
void AuthState::clearSessionLocked(oauth2::oauth2_config freshConfig)
{
    m_lastTokenTime.reset();
    m_storedRefreshToken.reset();
    m_clientConfig.reset();
    // Every token goes, the ID token too: nothing of a signed-out account stays in memory.
    m_idToken.reset();
    m_config = std::move(freshConfig);
    // Makes exchanges still running drop their tokens, which would otherwise bring the session
    // back after signing out.
    ++m_generation;
    // Drops only this reference: callers already waiting hold their own copy of the task and still
    // receive its outcome.
    m_refresh.reset();
}

} // namespace qoru::connect
