// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/BrowserLauncher.h"
#include "app/Liveness.h"
#include "cloud/Session.h"
#include "cloud/UserInfo.h"
#include "platform/Keychain.h"
#include "platform/KeychainBackend.h"
#include "toolkit/property/AlwaysUpdatePolicy.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/Signal.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qoru::vael::ui {

// The user's account ("Talsen Connect") as the editor sees it: the account session of the cloud
// client, the refresh token kept in the keychain, the signed-in user as a property and the analytics
// identity that follows it.
//
// Sign-in: login() opens the sign-in page in the browser and changes nothing; the browser then hands
// the redirect "talsenvael://loggedin?code=...&state=..." to the editor (the desktop starts the editor
// with it, and a second launch passes its arguments to the running one): the shell calls
// authenticate() with every URL it is given that way, on the message thread. A URL whose scheme, host
// and path are not exactly those of the redirect is logged and ignored; one that is, but is not the
// redirect of the sign-in in progress (no state, another state, no sign-in started), is left to the
// session, which refuses it: that too is only logged, nothing is shown and the user stays as it was.
// Any other failure of a sign-in the user started is announced by `authenticationFailed` with the
// text to show.
//
// Silent sign-in: the constructor signs in with a stored refresh token. Until that completes the user
// is signed out; a failure leaves the user signed out without any message.
//
// Stored: the refresh token of the last successful sign-in, under "Talsen Connect Refresh Token" in
// the keychain of keychainServiceName(), until logout() or deleteAccount() (which remove it before
// asking the service, so a failed request still forgets it).
//
// Analytics: every announcement of `user` sets `loggedIn`; while signed in the analytics client reports
// as the account (VaelAnalytics::useId with the account id), otherwise anonymously.
//
// Threads: every member is for the message thread. The session's completions arrive on the cloud
// client's threads and only post (Liveness); `user` never changes inside a call of this class. The
// destructor waits, at most a few seconds, for requests still under way, because the session must
// outlive them; it is shared with the cloud clients built on it, which keep it for their own.
class TalsenConnect {
public:
    struct User {
        // The session holds tokens and a current user (at the time of the last update).
        bool authenticated = false;
        // The profile; `username` is the account id.
        connect::UserInfo info;

        bool operator==(const User&) const = default;
    };

    // What of the desktop the model uses; each empty member is replaced by the editor's own.
    struct Desktop {
        // The keychain's store: the Secret Service.
        std::shared_ptr<keychain::KeychainBackend> keychain;
        // The browser for the sign-in page: XdgOpenLauncher.
        std::unique_ptr<BrowserLauncher> browser;
        // Shows a warning with a title and a text: the framework's asynchronous warning box.
        std::function<void(const std::string& title, const std::string& message)> warningBox;
    };

    // The sign-in redirect URI.
    static constexpr char callback_ref_url[] = "talsenvael://loggedin";
    // The keychain item of the refresh token.
    static constexpr char refreshTokenKey[] = "Talsen Connect Refresh Token";
    // The keychain's service name: the application's identifier, the build setting
    // VAEL_APP_IDENTIFIER.
    static std::string keychainServiceName();

    // The editor's own keychain, browser and warning box.
    TalsenConnect();
    explicit TalsenConnect(Desktop desktop);
    ~TalsenConnect();

    TalsenConnect(const TalsenConnect&) = delete;
    TalsenConnect& operator=(const TalsenConnect&) = delete;

    // Every assignment is announced, also of an equal user.
    Property<User, AlwaysUpdatePolicy> user;
    // Always `user`'s `authenticated`; announced only when it changes.
    Property<bool> loggedIn;
    // A sign-in the user started has failed: the text to show.
    Signal<void(std::string)> authenticationFailed;

    connect::Session& session() { return *session_; }
    // The session, for a cloud client whose requests may outlive this model (see leave_to_process):
    // the session lives as long as any holder.
    std::shared_ptr<connect::Session> sharedSession() const { return session_; }

    // Tracks "Login Clicked" and opens the sign-in page in the browser.
    void login();
    // Finishes a browser sign-in with the URL the browser was redirected to (see the class comment).
    void authenticate(const std::string& url);
    // Tracks "Logout Clicked", forgets the stored token and signs out at the service; the user is
    // signed out once the service has answered, whatever it answered.
    void logout();
    // Tracks "Delete Account Clicked", forgets the stored token and asks the service to delete the
    // account; the user is signed out once it has answered. A refusal is also shown in a warning box.
    void deleteAccount();

    // True when `url` is the sign-in redirect by scheme, host and path (its query is not looked at).
    static bool isSignInRedirect(const std::string& url);

private:
    class PendingCalls;

    std::optional<std::string> refreshToken();
    void saveRefreshToken(const std::string& token);
    void removeRefreshToken();
    // Completion of a sign-in, on the thread the session calls it on: reads nothing of `model` (which
    // may be gone) and posts the outcome to it through `poster`.
    static void authCallback(const Liveness::Poster& poster, TalsenConnect* model, std::exception_ptr error,
        connect::UserInfo info, std::string refreshToken, bool interactive);
    void signedIn(std::exception_ptr error, const connect::UserInfo& info, const std::string& refreshToken,
        bool interactive);
    void followUser(const User& current);
    connect::Session::SignInCallback signInCompletion(bool interactive);

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    std::unique_ptr<BrowserLauncher> browser_;
    std::function<void(const std::string&, const std::string&)> warningBox_;
    keychain::Keychain keychain;
    // Counts the session's completions still to come; shared with them.
    std::shared_ptr<PendingCalls> pending_;
    std::shared_ptr<connect::Session> session_;
};

} // namespace qoru::vael::ui
