// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TalsenConnect.h"

#include "app/CloudCalls.h"
#include "app/VaelAnalytics.h"
#include "app/XdgOpenLauncher.h"
#include "base/LogEscape.h"
#include "cloud/OAuth2Exception.h"
#include "cloud/VaelBackup.h"
#include "platform/SecretServiceKeychainBackend.h"
#include "toolkit/components/ExceptionMessage.h"

#include <cpprest/base_uri.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#ifndef VAEL_APP_IDENTIFIER
#error "VAEL_APP_IDENTIFIER must be defined by the build"
#endif

namespace qoru::vael::ui {

using namespace std::chrono_literals;

namespace {

// How long the destructor waits for the session's requests still under way.
constexpr auto pendingPatience = 5s;

// Sends the event with an empty property set, so no account data travels with it.
void track(const char* event)
{
    analytics::VaelAnalytics::instance().track(event, {});
}

// `url` without its query and fragment, escaped for a log line: the query of a sign-in URL carries
// its state, that of a redirect also the authorization code.
std::string loggable_url(const std::string& url)
{
    return log_escape(url.substr(0, url.find_first_of("?#")));
}

// Tells the session's refusal of an unrelated redirect from real failures by rethrowing and
// catching by type. The pointer must not be null, since rethrowing a null exception_ptr is
// undefined; authCallback tests it first.
bool is_foreign_redirect(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const connect::oauth2::foreign_redirect&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Returns without waiting for the user to close the box. The title goes through translation, while
// the message is shown as received and decoded as UTF-8.
void show_warning_box(const std::string& title, const std::string& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, TRANS(title),
        juce::String::fromUTF8(message.data(), static_cast<int>(message.size())));
}

} // namespace

// The session's completions still to come. A completion ends its count as its last step; the
// session touches nothing of itself after calling it.
class TalsenConnect::PendingCalls {
public:
    // Has to run before the completion is handed to the session: a completion may be called at
    // once, and its end() would otherwise take the count to -1.
    void begin()
    {
        const std::lock_guard lock(mutex_);
        ++count_;
    }

    void end()
    {
        {
            const std::lock_guard lock(mutex_);
            --count_;
        }
        // Notifies after the mutex is released, so a woken waiter can take it at once. The waiter
        // may already have seen zero and finished destroying the model; the completion's own
        // shared pointer keeps this object alive for the call.
        ended_.notify_all();
    }

    bool waitForNone(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(mutex_);
        // The predicate is tested before the first wait, so a count of zero returns true
        // immediately, and spurious wake-ups do not end the wait. False means the patience ran out
        // with calls still open.
        return ended_.wait_for(lock, patience, [this] { return count_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    int count_ = 0;
};

std::string TalsenConnect::keychainServiceName()
{
    return VAEL_APP_IDENTIFIER;
}

TalsenConnect::TalsenConnect()
    : TalsenConnect(Desktop {})
{
}

TalsenConnect::TalsenConnect(Desktop desktop)
    : browser_(desktop.browser ? std::move(desktop.browser) : std::make_unique<XdgOpenLauncher>())
    , warningBox_(desktop.warningBox ? std::move(desktop.warningBox) : show_warning_box)
    , keychain(keychainServiceName(),
          desktop.keychain ? std::move(desktop.keychain)
                           : std::make_shared<keychain::SecretServiceKeychainBackend>())
    , pending_(std::make_shared<PendingCalls>())
    , session_(std::make_shared<connect::Session>(connect::EnvironmentType::PROD, callback_ref_url))
{
    // With no stored token no request is made and the user simply stays signed out.
    if (const auto token = refreshToken()) {
        // A failure found before any request calls back at once, here; the completion only posts.
        session_->startRefreshToken(*token, signInCompletion(false));
    }
    // Applies the initial signed-out user, so loggedIn and the analytics identity agree with it
    // before any completion is handled. Later assignments arrive through the connection below.
    followUser(user.value());
    user.connect([this](const User& current) { followUser(current); });
}

TalsenConnect::~TalsenConnect()
{
    // Comes before the wait, so outcomes posted by late completions no longer reach this object.
    // Waiting here on the message thread does not deadlock, because the completions only post to
    // it and never wait for it.
    liveness_.end();
    if (!pending_->waitForNone(pendingPatience)) {
        // Destroying the session under its own requests would let their completions run on freed
        // memory: it is left to the end of the process instead.
        SPDLOG_WARN("Talsen Connect: requests still under way, the session is left open");
        leave_to_process(nullptr, std::move(session_));
    }
}

bool TalsenConnect::isSignInRedirect(const std::string& url)
{
    try {
        const web::uri redirect(url);
        const web::uri expected(callback_ref_url);
        // Parsed URIs hold scheme and host in lower case and an empty path as "/".
        return redirect.scheme() == expected.scheme() && redirect.user_info().empty()
            && redirect.host() == expected.host() && redirect.port() == expected.port()
            && redirect.path() == expected.path();
    } catch (const web::uri_exception&) {
        return false;
    }
}

void TalsenConnect::login()
{
    track(analytics::event_login);
    std::string url;
    // A failure here ends the attempt before the browser is involved; it is logged and
    // authenticationFailed is not emitted.
    try {
        url = session_->startLogin();
    } catch (const std::exception& error) {
        SPDLOG_ERROR("Talsen Connect: the sign-in page could not be made: {}", log_escape(error.what()));
        return;
    }
    if (!browser_->open(url)) {
        track(analytics::error_wq_url_launch);
        SPDLOG_WARN("Launching URL \"{}\" may not have not worked", loggable_url(url));
    }
}

void TalsenConnect::authenticate(const std::string& url)
{
    if (!isSignInRedirect(url)) {
        SPDLOG_ERROR("Invalid callback URL, bailing \"{}\"", loggable_url(url));
        return;
    }
    // Passing true marks the sign-in as started by the user, so signedIn announces a failure.
    session_->authenticate(url, signInCompletion(true));
}

connect::Session::SignInCallback TalsenConnect::signInCompletion(bool interactive)
{
    // Counted here rather than in the completion, so the destructor also waits for requests that
    // have not answered yet.
    pending_->begin();
    // The poster and the counter are captured by value because the completion may run on another
    // thread during destruction; `this` is only passed on as a pointer. end() stays last, since
    // the destructor may proceed as soon as the count reaches zero.
    return [this, interactive, poster = poster_, pending = pending_](
               std::exception_ptr error, connect::UserInfo info, std::string refreshToken) {
        authCallback(poster, this, std::move(error), std::move(info), std::move(refreshToken), interactive);
        pending->end();
    };
}

void TalsenConnect::authCallback(const Liveness::Poster& poster, TalsenConnect* model,
    std::exception_ptr error, connect::UserInfo info, std::string refreshToken, bool interactive)
{
    if (error && is_foreign_redirect(error)) {
        // Not the redirect of this sign-in: the session has changed nothing, and nothing is shown.
        SPDLOG_WARN("Talsen Connect: a redirect that belongs to no sign-in in progress was ignored");
        // Leaves before posting, so neither the stored token nor `user` is touched. The caller
        // still ends the pending count.
        return;
    }
    // The raw model pointer is dereferenced only inside the posted call, which is dropped once the
    // model's Liveness has ended.
    poster.post(
        [model, error = std::move(error), info = std::move(info), refreshToken = std::move(refreshToken),
            interactive] { model->signedIn(error, info, refreshToken, interactive); });
}

void TalsenConnect::signedIn(std::exception_ptr error, const connect::UserInfo& info,
    const std::string& refreshToken, bool interactive)
{
    // A failed sign-in leaves the stored token in place, so the next start tries it again.
    if (!error)
        saveRefreshToken(refreshToken);
    // The flag is asked of the session instead of being derived from `error`. Assigning also runs
    // followUser, which updates loggedIn and the analytics identity.
    user.set(User { session_->authenticated(), info });

    SPDLOG_DEBUG("Authentication completed. success? : {}", user.value().authenticated);
    // The profile is the user's own: never above debug level.
    SPDLOG_DEBUG("User Info");
    SPDLOG_DEBUG("\tCountry Code: {}", log_escape(info.countryCode));
    SPDLOG_DEBUG("\tEmail: {}", log_escape(info.email));
    SPDLOG_DEBUG("\tEmail Verified: {}", info.emailVerified);
    SPDLOG_DEBUG("\tFamily Name: {}", log_escape(info.familyName));
    SPDLOG_DEBUG("\tGiven Name: {}", log_escape(info.givenName));
    SPDLOG_DEBUG("\tSub: {}", log_escape(info.sub));
    SPDLOG_DEBUG("\tUsername: {}", log_escape(info.username));

    if (error) {
        const auto message = get_exception_message(error);
        SPDLOG_ERROR("Authentication failed: {}", log_escape(message));
        // Emitted after `user` is set, so handlers see the state that resulted. A failed silent
        // sign-in ends with the log entry.
        if (interactive)
            authenticationFailed(message);
    }
}

void TalsenConnect::followUser(const User& current)
{
    loggedIn.set(current.authenticated);
    if (loggedIn.value())
        analytics::VaelAnalytics::useId(current.info.username);
    else
        analytics::VaelAnalytics::instance().setAnonymous(true);
}

void TalsenConnect::logout()
{
    // Tracked before `user` is reset, while analytics still reports as the account.
    track(analytics::event_logout);
    removeRefreshToken();
    pending_->begin();
    session_->logout([this, poster = poster_, pending = pending_](std::exception_ptr error) {
        if (error) {
            track(analytics::error_wq_logout);
            SPDLOG_ERROR("Logout failed: {}", log_escape(get_exception_message(error)));
        }
        // Posted with or without an error, so a failed request also ends in the signed-out state.
        // The default User has authenticated false, which makes followUser switch analytics to
        // anonymous.
        poster.post([this] {
            user.set(User {});
            SPDLOG_DEBUG("Logout completed.");
        });
        pending->end();
    });
}

void TalsenConnect::deleteAccount()
{
    track(analytics::event_delete_account);
    removeRefreshToken();
    pending_->begin();
    // Follows the same path as logout: count, request, post, then end the count. A refusal
    // additionally posts the warning, with its own copy of the message because the box is shown
    // after this completion may have returned.
    session_->deleteAccount([this, poster = poster_, pending = pending_](std::exception_ptr error) {
        if (error) {
            const auto message = get_exception_message(error);
            track(analytics::error_wq_delete_account);
            SPDLOG_ERROR("Delete account failed: {}", log_escape(message));
            // A window is only made on the message thread.
            poster.post([this, message] { warningBox_("Delete account failed", message); });
        }
        poster.post([this] {
            user.set(User {});
            SPDLOG_DEBUG("Delete account completed.");
        });
        pending->end();
    });
}

std::optional<std::string> TalsenConnect::refreshToken()
{
    // A keychain that cannot be read is treated like one without a token: the constructor then
    // skips the silent sign-in and the editor starts signed out.
    try {
        if (auto stored = keychain.read(refreshTokenKey))
            return *stored;
    } catch (const std::exception& error) {
        SPDLOG_WARN("Failed reading refresh token {}", log_escape(error.what()));
    }
    return std::nullopt;
}

void TalsenConnect::saveRefreshToken(const std::string& token)
{
    // A failure is not passed on, so signedIn still completes and the user is signed in for this
    // run; only the new token is missing at the next start.
    try {
        keychain.store(refreshTokenKey, token);
    } catch (const std::exception& error) {
        track(analytics::error_refresh_token_store);
        SPDLOG_ERROR("Failed to store refresh token! {}", log_escape(error.what()));
    }
}

void TalsenConnect::removeRefreshToken()
{
    // Swallowing the failure lets logout and deleteAccount go on to their request even when the
    // keychain refuses.
    try {
        keychain.remove(refreshTokenKey);
    } catch (const std::exception& error) {
        SPDLOG_ERROR("Failed to remove refresh token! {}", log_escape(error.what()));
    }
}

} // namespace qoru::vael::ui
