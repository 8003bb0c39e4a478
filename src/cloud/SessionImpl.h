// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/AuthState.h"
#include "cloud/Environment.h"
#include "cloud/Session.h"
#include "cloud/UserInfo.h"

#include <boost/optional.hpp>
#include <pplx/pplxtasks.h>

#include <exception>
#include <functional>
#include <mutex>
#include <string>

namespace qoru::connect {

/// The state of a Session, shared with the cloud backup client. The mutex guards the current user only
/// and is never held while the token state or a callback is called. Must outlive every task started
/// on it.
class Session::impl {
public:
    impl(EnvironmentType environmentType, const std::string& redirectUri);

    EnvironmentType environmentType() const { return m_environmentType; }
    const Environment& environment() const { return m_environment; }
    AuthState& authState() { return m_authState; }

    /// Starts a sign-in whose token step `startTokenStep` begins; see Session::authenticate.
    void signIn(
        const std::function<pplx::task<std::exception_ptr>()>& startTokenStep, SignInCallback callback);
    /// The steps after a finished token step: user info, then the account id, then the conclusion.
    void postAuthenticationTasks(pplx::task<std::exception_ptr>& finished, SignInCallback callback);
    /// The profile from the sign-in service (access token); fails "Failed to retrieve user info!" on a
    /// status other than 200.
    pplx::task<UserInfo> fetchUserInfo();
    /// The account id from the token validation (ID token); fails "Error fetching WQID" on a status
    /// other than 200.
    pplx::task<std::string> fetchTalsenConnectId();
    /// Sets (success) or clears (failure) the current user, then calls the callback.
    void concludePostAuthTasks(const SignInCallback& callback, std::exception_ptr error, UserInfo profile);

    void setCurrentUser(boost::optional<UserInfo> user);
    /// A copy of the current user.
    boost::optional<UserInfo> currentUser() const;
    bool authenticated() const;
    void logout(CompletionCallback callback);
    void deleteAccount(CompletionCallback callback);

private:
    // Runs a sign-out or deletion request and clears the current user when it succeeds.
    void endSession(const std::function<pplx::task<void>()>& start, CompletionCallback callback);

    const EnvironmentType m_environmentType;
    const Environment m_environment;
    AuthState m_authState;
    mutable std::mutex m_mutex;
    boost::optional<UserInfo> m_currentUser;
};

} // namespace qoru::connect
