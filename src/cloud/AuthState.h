// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/AuthorizedClient.h"
#include "cloud/Environment.h"
#include "cloud/OAuth2Config.h"

#include <boost/optional.hpp>
#include <pplx/pplxtasks.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace qoru::connect {

/// The OAuth2 configuration of the account sign-in: the environment's client id, authorization and
/// token endpoints and `redirectUri`, no secret, no scope, no user agent, client credentials in the form
/// body (no Basic header). Throws the URI library's exception for an environment whose sign-in base is
/// no URI.
oauth2::oauth2_config make_oauth_config(const Environment& environment, const std::string& redirectUri);

/// The tokens of the signed-in account and what is needed to use them: browser sign-in (authorization
/// URL, redirect), silent sign-in with a stored refresh token, a refresh once three quarters of the
/// access token's lifetime have passed (checked whenever a client is asked for; there is no timer),
/// authorized clients carrying the access token or the ID token, sign-out and account deletion.
///
/// Threads: every member may be called from any thread; one mutex guards the state and is never held
/// while a task is awaited, a request is started or a continuation is attached. Results are tasks whose
/// continuations run on the HTTP library's pool. The environment and this object must outlive every
/// task started on it.
///
/// A task handed out that can fail (makeClient, logout, deleteAccount) must be observed by the caller
/// (get() or a continuation taking the task), or the HTTP library ends the process.
///
/// Secrets: no token, code or verifier appears in an error text or a log line.
class AuthState {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// `clock` stands in for the system clock in the refresh rule (tests); empty for the system clock.
    AuthState(const Environment& environment, const std::string& redirectUri, Clock clock = {});
    ~AuthState();
    AuthState(const AuthState&) = delete;
    AuthState& operator=(const AuthState&) = delete;

    /// The authorization URL to open in the browser, with a fresh state and PKCE challenge; only the
    /// redirect of the last URL made passes the state check.
    std::string startLogin();

    /// Finishes a browser sign-in from the URL the browser was redirected to. Throws
    /// oauth2::foreign_redirect (logged, naming no state or code) for a text that is no URI and for a
    /// URL that is not the redirect of the sign-in in progress (oauth2_config::verify_redirect),
    /// whatever it carries: an error, a code or a token. Otherwise the task yields null once the tokens are held,
    /// else the error: the sign-in service's error text (std::runtime_error), a refused redirect or token
    /// reply (oauth2::oauth2_exception), or the HTTP library's. A failed browser sign-in leaves the state
    /// as it was.
    pplx::task<std::exception_ptr> authenticate(const std::string& redirectedUrl);

    /// Signs in with a refresh token kept from an earlier run. Throws std::invalid_argument for an
    /// empty token and std::logic_error while a refresh token is already held (signed in or signing
    /// in). The task yields null once the tokens are held, else the error; after an error the state is
    /// signed out and clean, so a new sign-in of either kind can start.
    pplx::task<std::exception_ptr> startRefreshToken(const std::string& refreshToken);

    /// An authorized client on `baseUri` (empty: the sign-in service) carrying the access token, or the
    /// ID token with `useIdToken`. When a refresh is due it is made first; concurrent callers share one
    /// refresh and its outcome. Without a due refresh the task is already complete and a missing sign-in
    /// or ID token throws std::logic_error here; after a refresh the task fails with that error or with
    /// the refresh's. A refresh the service refuses leaves the state signed out and clean; one that
    /// cannot reach it keeps the state for the next attempt.
    pplx::task<AuthorizedClient> makeClient(std::string baseUri, bool useIdToken);

    /// Signs out at the sign-in service; any reply, whatever its status, clears every token. Throws as
    /// makeClient() when not signed in. When the request cannot be sent or no reply arrives, the task
    /// fails with the HTTP library's exception and the state is kept.
    pplx::task<void> logout();

    /// Asks the user service to delete the account. Any reply clears every token; a status other than
    /// 200 then fails the task with std::logic_error naming the support address. Throws as makeClient()
    /// without a sign-in or an ID token; a request that gets no reply fails the task and keeps the state.
    pplx::task<void> deleteAccount();

    /// Signed in with a non-empty access token.
    bool authenticated() const;
    /// The refresh token in use, if any.
    boost::optional<std::string> refreshToken() const;
    /// Whether a refresh is due now.
    bool shouldRefreshSessionToken() const;
    /// When a refresh becomes due: three quarters of the token's lifetime (single precision, truncated
    /// to whole seconds) after it arrived; empty without a token or without a lifetime.
    boost::optional<std::chrono::system_clock::time_point> refreshTokenThresholdTime() const;

private:
    enum class OnFailure {
        Keep,
        Clear,
        ClearUnlessUnreachable,
    };
    using Exchange = std::function<pplx::task<void>(oauth2::oauth2_config&, oauth2::token_json_callback)>;

    // A copy of the configuration for an exchange, and the generation it belongs to.
    std::pair<std::shared_ptr<oauth2::oauth2_config>, std::uint64_t> snapshot() const;
    // Runs `exchange` on `copy` (taken under the lock in `generation`) and applies its token to the state
    // if the state has not been cleared or replaced meanwhile. Never throws; the task never fails.
    pplx::task<std::exception_ptr> runExchange(std::shared_ptr<oauth2::oauth2_config> copy,
        std::uint64_t generation, OnFailure onFailure, const Exchange& exchange);
    oauth2::token_json_callback onTokenJson(std::uint64_t generation);
    std::exception_ptr onSuccessfulToken(std::uint64_t generation, const oauth2::oauth2_token& token);
    void onFailedToken(std::uint64_t generation, OnFailure onFailure, const std::exception_ptr& error);
    pplx::task<std::exception_ptr> refreshSessionToken();
    AuthorizedClient makeClientDirect(const std::string& baseUri, bool useIdToken);
    void clearSession();
    // Callers hold the mutex.
    void clearSessionLocked(oauth2::oauth2_config freshConfig);
    boost::optional<std::chrono::system_clock::time_point> thresholdLocked() const;

    const Environment& m_environment;
    const std::string m_redirectUri;
    const Clock m_clock;

    mutable std::mutex m_mutex;
    oauth2::oauth2_config m_config;
    boost::optional<std::chrono::system_clock::time_point> m_lastTokenTime;
    std::unique_ptr<web::http::client::http_client_config> m_clientConfig;
    boost::optional<std::string> m_idToken;
    boost::optional<std::string> m_storedRefreshToken;
    // Counts the times the configuration was cleared or replaced; an exchange started before applies
    // nothing when it ends.
    std::uint64_t m_generation = 0;
    // The refresh under way, which every client request that finds a refresh due waits for.
    std::optional<pplx::task<std::exception_ptr>> m_refresh;
};

} // namespace qoru::connect
