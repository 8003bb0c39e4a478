// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Session.h"

#include "cloud/AccountJson.h"
#include "cloud/CallbackGuard.h"
#include "cloud/SessionImpl.h"
#include "cloud/TaskPool.h"
#include "cloud/WholeReply.h"

#include <cpprest/http_client.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace qoru::connect {

// Carries out the account session's public calls by forwarding them to the impl, which runs each
// operation as a chain of pplx tasks. A sign-in finishes its token step, fetches the profile, then
// fetches the account id, and only then sets the current user and calls the callback. Sign-out and
// deletion share one path that clears the user only on success. The continuations capture a bare
// `this`, so the impl must still exist when any of them runs. The mutex protects just the current
// user, and token state is always reached outside it.
bool Session::initializeThreadPool()
{
    return initialize_task_pool();
}

// ---- Session ----

Session::Session(EnvironmentType environmentType, const std::string& redirectUri)
    : m_impl(std::make_unique<impl>(environmentType, redirectUri))
{
}

// Defaulted here because unique_ptr needs the complete impl type to delete it, and the public
// header only declares that type.
Session::~Session() = default;

EnvironmentType Session::environment() const
{
    return m_impl->environmentType();
}

std::string Session::startLogin()
{
    return m_impl->authState().startLogin();
}

void Session::authenticate(const std::string& redirectedUrl, SignInCallback callback)
{
    // Capturing the URL by reference is sound only because signIn calls this lambda before it
    // returns; storing it for a later task would leave the reference dangling.
    m_impl->signIn([this, &redirectedUrl] { return m_impl->authState().authenticate(redirectedUrl); },
        std::move(callback));
}

void Session::startRefreshToken(const std::string& refreshToken, SignInCallback callback)
{
    m_impl->signIn([this, &refreshToken] { return m_impl->authState().startRefreshToken(refreshToken); },
        std::move(callback));
}

bool Session::authenticated() const
{
    return m_impl->authenticated();
}

void Session::logout(CompletionCallback callback)
{
    m_impl->logout(std::move(callback));
}

void Session::deleteAccount(CompletionCallback callback)
{
    m_impl->deleteAccount(std::move(callback));
}

// ---- Session::impl ----

Session::impl::impl(EnvironmentType environmentType, const std::string& redirectUri)
    : m_environmentType(environmentType)
    , m_environment(make_environment(environmentType))
    , m_authState(m_environment, redirectUri)
{
}

// Failures take two routes. An exception thrown while the token step starts is reported from the
// catch block on the calling thread and leaves the current user alone; a failure of the started
// task goes through postAuthenticationTasks, which clears the user.
void Session::impl::signIn(
    const std::function<pplx::task<std::exception_ptr>()>& startTokenStep, SignInCallback callback)
{
    try {
        // The callback is copied, not moved, into the continuation, because the catch block still
        // needs it if starting the step or attaching the continuation throws.
        startTokenStep().then([this, callback](pplx::task<std::exception_ptr> finished) {
            postAuthenticationTasks(finished, callback);
        });
    } catch (...) {
        // Failed as it started: the current user stays as it was.
        invoke_guarded("sign-in", callback, std::current_exception(), UserInfo {}, std::string());
    }
}

void Session::impl::postAuthenticationTasks(pplx::task<std::exception_ptr>& finished, SignInCallback callback)
{
    std::exception_ptr tokenError;
    // The token step can fail in two ways: by returning a non-null exception_ptr or by the task
    // itself throwing from get(). Both end up in tokenError, so one check covers them.
    try {
        tokenError = finished.get();
    } catch (...) {
        tokenError = std::current_exception();
    }
    if (tokenError) {
        concludePostAuthTasks(callback, tokenError, UserInfo {});
        return;
    }
    try {
        // Shared by the steps of this one chain, which run one after another.
        auto profile = std::make_shared<UserInfo>();
        auto accountId = std::make_shared<std::string>();
        // The steps that take plain values are skipped once an earlier one fails. The last step
        // takes the task itself, so it runs either way and is the one place where the chain's
        // error is picked up.
        fetchUserInfo()
            .then([profile](UserInfo fetched) { *profile = std::move(fetched); })
            .then([this] { return fetchTalsenConnectId(); })
            .then([accountId](std::string id) { *accountId = std::move(id); })
            .then([this, profile, accountId, callback](pplx::task<void> chain) {
                const std::exception_ptr error = failure_of(chain);
                if (error) {
                    concludePostAuthTasks(callback, error, UserInfo {});
                    return;
                }
                // The account id replaces whatever username the profile carried. The backup client
                // sends this field as the user id, so it must be in place before the user becomes
                // current.
                profile->username = *accountId;
                concludePostAuthTasks(callback, nullptr, *profile);
            });
    } catch (...) {
        // Reached when the chain could not be built, for example because makeClient threw before
        // returning a task.
        concludePostAuthTasks(callback, std::current_exception(), UserInfo {});
    }
}

pplx::task<UserInfo> Session::impl::fetchUserInfo()
{
    return m_authState.makeClient(std::string(), false).then([this](AuthorizedClient client) {
        auto http = std::make_shared<web::http::client::http_client>(client.baseUri, client.config);
        // The continuation holds `http` so that the client lives until the reply has been handled;
        // the local pointer is gone as soon as this lambda returns.
        return whole_reply(http->request(web::http::methods::GET, m_environment.user_info_path))
            .then([http](web::http::http_response reply) {
                if (reply.status_code() != web::http::status_codes::OK) {
                    throw std::runtime_error("Failed to retrieve user info!");
                }
                return reply.extract_json();
            })
            .then([](web::json::value body) { return json::deserialize_userinfo(body); });
    });
}

pplx::task<std::string> Session::impl::fetchTalsenConnectId()
{
    return m_authState.makeClient(m_environment.api_base_uri, true).then([this](AuthorizedClient client) {
        auto http = std::make_shared<web::http::client::http_client>(client.baseUri, client.config);
        return whole_reply(http->request(web::http::methods::GET, m_environment.validate_token_path))
            .then([http](web::http::http_response reply) {
                if (reply.status_code() != web::http::status_codes::OK) {
                    throw std::runtime_error("Error fetching WQID");
                }
                // The account API declares no dependable content type.
                return reply.extract_json(true);
            })
            .then([](web::json::value body) { return json::deserialize_validate_token(body); });
    });
}

// The user is stored before the callback runs, so a callback that asks authenticated() already
// sees the outcome. A failure also removes a user left from an earlier sign-in.
void Session::impl::concludePostAuthTasks(
    const SignInCallback& callback, std::exception_ptr error, UserInfo profile)
{
    if (error) {
        setCurrentUser(boost::none);
        invoke_guarded("sign-in", callback, std::move(error), UserInfo {}, std::string());
        return;
    }
    // Copied here, since the profile is moved into the callback below.
    setCurrentUser(profile);
    std::string refreshToken;
    try {
        refreshToken = m_authState.refreshToken().value_or(std::string());
    } catch (...) {
        // Only an allocation can fail here; the sign-in itself has completed.
    }
    invoke_guarded("sign-in", callback, nullptr, std::move(profile), std::move(refreshToken));
}

void Session::impl::setCurrentUser(boost::optional<UserInfo> user)
{
    std::lock_guard lock(m_mutex);
    m_currentUser = std::move(user);
}

boost::optional<UserInfo> Session::impl::currentUser() const
{
    std::lock_guard lock(m_mutex);
    return m_currentUser;
}

// Both conditions are needed: during a first sign-in tokens can already be held while the profile
// is still being fetched, and the answer stays false until the user is set.
bool Session::impl::authenticated() const
{
    if (!m_authState.authenticated()) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    return m_currentUser.has_value();
}

void Session::impl::logout(CompletionCallback callback)
{
    endSession([this] { return m_authState.logout(); }, std::move(callback));
}

void Session::impl::deleteAccount(CompletionCallback callback)
{
    endSession([this] { return m_authState.deleteAccount(); }, std::move(callback));
}

// Used by logout and deleteAccount, which differ only in the request they start. If that request
// throws at the start or fails later, the current user is kept and the callback gets the error.
void Session::impl::endSession(const std::function<pplx::task<void>()>& start, CompletionCallback callback)
{
    try {
        start().then([this, callback](pplx::task<void> finished) {
            const std::exception_ptr error = failure_of(finished);
            if (!error) {
                setCurrentUser(boost::none);
            }
            invoke_guarded("sign-out", callback, error);
        });
    } catch (...) {
        invoke_guarded("sign-out", callback, std::current_exception());
    }
}

} // namespace qoru::connect
