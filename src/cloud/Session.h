// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/Environment.h"
#include "cloud/UserInfo.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace qoru::connect {

namespace vael {
class VaelBackup;
} // namespace vael

/// The account session: browser or refresh-token sign-in followed by the user-info and token-validation
/// requests, the current user, sign-out and account deletion. One per application.
///
/// Every operation taking a callback returns at once and calls the callback exactly once: on a thread of
/// the HTTP library's pool, or on the calling thread before it returns when the operation fails as it
/// starts. A sign-in callback gets either (null, the profile, the refresh token or "") or (the error, a
/// default profile, ""). The current user is set or cleared before a callback runs. A callback that
/// throws is logged and not called again. Any thread may call; the session does not serialise its
/// operations. The session must outlive every callback it was asked for: the destructor waits for
/// nothing and cancels nothing.
class Session {
public:
    using SignInCallback = std::function<void(std::exception_ptr, UserInfo, std::string)>;
    using CompletionCallback = std::function<void(std::exception_ptr)>;

    /// Throws std::logic_error for an invalid environment type.
    Session(EnvironmentType environmentType, const std::string& redirectUri);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    EnvironmentType environment() const;
    /// The authorization URL for the system browser.
    std::string startLogin();
    /// Finishes a browser sign-in from the URL the browser was redirected to. A URL that is not the
    /// redirect of the sign-in in progress (oauth2::foreign_redirect, see AuthState::authenticate) fails
    /// as it starts: the tokens and the current user stay as they were.
    void authenticate(const std::string& redirectedUrl, SignInCallback callback);
    /// Signs in with a refresh token kept from an earlier run.
    void startRefreshToken(const std::string& refreshToken, SignInCallback callback);
    /// Tokens are held and a sign-in has completed since the last sign-out.
    bool authenticated() const;
    /// Signs out; the current user goes once the sign-in service has answered.
    void logout(CompletionCallback callback);
    /// Asks for the deletion of the account; the current user goes once that succeeded.
    void deleteAccount(CompletionCallback callback);

    /// Sets up the HTTP library's shared pool as `initialize_task_pool` (cloud/TaskPool.h) does: 5
    /// threads, and queued tasks finish before the process ends. Runs once per process, during static
    /// initialisation of this library; later calls (start-up code, tests) do nothing and return the
    /// first call's outcome.
    static bool initializeThreadPool();

    class impl;

private:
    friend class vael::VaelBackup;

    std::unique_ptr<impl> m_impl;
};

} // namespace qoru::connect
