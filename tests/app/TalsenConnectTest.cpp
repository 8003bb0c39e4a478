// SPDX-License-Identifier: GPL-3.0-or-later
// The account model against the local sign-in, account and user services and an in-memory keychain;
// the browser is a stand-in that asks the sign-in page for its redirect, as a browser would.
#include "app/TalsenConnect.h"

#include "../base/LogCapture.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "app/VaelAnalytics.h"
#include "cloud/ClientConfig.h"
#include "platform/MemoryKeychainBackend.h"
#include "toolkit/signal/ScopedConnection.h"

#include <cpprest/http_client.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using testing::AppTestEnvironment;
using testing::pump_posted;
using testing::pump_until;

// The browser: records the pages it is asked to open.
struct BrowserLog {
    std::vector<std::string> opened;
    // What open() returns. False plays a browser that fails to start; the page is recorded all the
    // same.
    bool starts = true;
};

class RecordingBrowser final : public BrowserLauncher {
public:
    explicit RecordingBrowser(std::shared_ptr<BrowserLog> log)
        : log_(std::move(log))
    {
    }
    bool open(const std::string& url) override
    {
        log_->opened.push_back(url);
        return log_->starts;
    }

private:
    // Shared with the fixture, because the browser itself is moved into the model and the test can
    // then reach its records only through this log.
    std::shared_ptr<BrowserLog> log_;
};

// A keychain the desktop refuses, as a locked collection does: every operation fails.
class LockedKeychain final : public keychain::KeychainBackend {
public:
    void put(const std::string&, const std::string&) override { throw std::runtime_error("collection locked"); }
    boost::optional<std::string> get(const std::string&) const override
    {
        throw std::runtime_error("collection locked");
    }
    void erase(const std::string&) override { throw std::runtime_error("collection locked"); }
};

// What the account model showed: every announcement of its user, of loggedIn, every failure text and
// every warning box, with whether the box came on the message thread.
struct Shown {
    // Holds announcements only, not the value the model starts with: after a start without a token
    // it is still empty.
    std::vector<TalsenConnect::User> users;
    std::vector<bool> loggedIn;
    std::vector<std::string> failures;
    struct Warning {
        std::string title;
        std::string message;
        bool onMessageThread = false;
    };
    std::vector<Warning> warnings;
};

// What the browser does with the sign-in page: asks the sign-in service, which redirects to the
// editor's scheme with a code and the page's state.
std::string browser_redirect(const std::string& page)
{
    // The page URL already carries its path and query, so the request below adds neither.
    web::http::client::http_client client(page, connect::make_client_config());
    // Blocks until the reply is there. The 302 itself is wanted, not the page it leads to, since
    // the editor's scheme is nothing an HTTP client could fetch.
    const auto reply = client.request(web::http::methods::GET).get();
    EXPECT_EQ(reply.status_code(), 302);
    const auto location = reply.headers().find("Location");
    return location == reply.headers().end() ? std::string() : location->second;
}

bool contains_line(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class AccountModel : public ::testing::Test {
protected:
    // `cloud` is set by its member initializer before this body runs. It belongs to the
    // environment the tests share, so replies scripted by an earlier test and never used are
    // cleared here.
    AccountModel()
    {
        // An account of this test's own, so that the process's analytics identity shows this sign-in.
        cloud.setAccountId(
            "acct-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        cloud.signIn().clearScripts();
        cloud.userService().clearScripts();
    }

    ~AccountModel() override
    {
        // Connections go before the model, so nothing it does while being destroyed is recorded.
        // Pumping then runs the callbacks still posted while the fixture's members exist.
        disconnect();
        model.reset();
        pump_posted();
        // What the sign-ins queued reaches the service before the environment goes.
        AppTestEnvironment::get().flushAnalytics();
    }

    // The editor starting: the account model on this test's keychain and browser.
    void start()
    {
        // A second call plays a restart: the old model is gone before the new one is made, while
        // the keychain store, the browser log and `shown` carry over. That is how a token from one
        // run reaches the next.
        disconnect();
        model.reset();
        TalsenConnect::Desktop desktop;
        // The second arm is converted explicitly because pointers to the two keychain classes have
        // no common type for the conditional operator.
        desktop.keychain = lockedKeychain ? std::make_shared<LockedKeychain>()
                                          : std::shared_ptr<keychain::KeychainBackend>(keychainStore);
        desktop.browser = std::make_unique<RecordingBrowser>(browser);
        // The handlers capture a copy of the `shown` pointer rather than the fixture, so a late
        // call still has a live object to write to.
        desktop.warningBox = [shown = shown](const std::string& title, const std::string& message) {
            shown->warnings.push_back(
                { title, message, juce::MessageManager::getInstance()->isThisTheMessageThread() });
        };
        model = std::make_unique<TalsenConnect>(std::move(desktop));
        // The model may already have begun a silent sign-in in its constructor. Its outcome still
        // reaches these handlers, because it is delivered later, while the test pumps the message
        // loop.
        connections.push_back(model->user.connect(
            [shown = shown](const TalsenConnect::User& u) { shown->users.push_back(u); }));
        connections.push_back(
            model->loggedIn.connect([shown = shown](const bool& in) { shown->loggedIn.push_back(in); }));
        connections.push_back(model->authenticationFailed.connect(
            [shown = shown](std::string text) { shown->failures.push_back(text); }));
    }

    void disconnect() { connections.clear(); }

    keychain::Keychain keychain()
    {
        // Opens the in-memory store under the model's own service name, so tests read and plant
        // tokens where the model looks for them. It ignores `lockedKeychain`.
        return keychain::Keychain(TalsenConnect::keychainServiceName(), keychainStore);
    }
    boost::optional<std::string> storedToken() { return keychain().read(TalsenConnect::refreshTokenKey); }

    // The redirect of a sign-in started with login(), as the browser gets it.
    std::string loginRedirect()
    {
        model->login();
        EXPECT_FALSE(browser->opened.empty());
        // Uses the last page opened, because its state belongs to the sign-in login() has just
        // started; pages of earlier sign-ins in the same test are passed over.
        return browser->opened.empty() ? std::string() : browser_redirect(browser->opened.back());
    }

    // Waits until the user has been announced `count` times in all.
    bool announced(std::size_t count)
    {
        // `count` is a total since `shown` was last emptied, not a number of new announcements.
        // With one already recorded, waiting for the next one means announced(2), hence the
        // `before + 1` of the callers.
        return pump_until([&] { return shown->users.size() >= count; });
    }

    // A browser sign-in to its end.
    void signIn()
    {
        // Read before authenticate(), so that the announcement it causes cannot be counted as an
        // old one.
        const auto before = shown->users.size();
        model->authenticate(loginRedirect());
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and its own checks then run on an incomplete sign-in.
        ASSERT_TRUE(announced(before + 1));
        ASSERT_TRUE(model->loggedIn.value());
    }

    // The service outlives a single test, so the count can include requests of earlier ones.
    // Compare it with a reading taken beforehand instead of expecting a fixed number.
    std::size_t requestsTo(sim::SimService& service, const std::string& path)
    {
        const auto all = service.requests();
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(),
            [&](const sim::RecordedRequest& request) { return request.path == path; }));
    }

    std::size_t tracked(const std::string& event)
    {
        // Events are queued before they are sent, so they are flushed first; otherwise one just
        // tracked could be missing from the count. The result is a running total, to be compared
        // with an earlier reading.
        EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
        return AppTestEnvironment::get().tracked(event).size();
    }

    sim::SimCloud& cloud = AppTestEnvironment::get().services();
    std::shared_ptr<keychain::MemoryKeychainBackend> keychainStore
        = std::make_shared<keychain::MemoryKeychainBackend>();
    // Read by start(), so a test has to set it before that call.
    bool lockedKeychain = false;
    std::shared_ptr<BrowserLog> browser = std::make_shared<BrowserLog>();
    std::shared_ptr<Shown> shown = std::make_shared<Shown>();
    std::unique_ptr<TalsenConnect> model;
    // Declared after `model`, so the connections would be destroyed first even without the
    // destructor's explicit order.
    std::vector<ScopedConnection> connections;
};

TEST_F(AccountModel, StartsSignedOutAndAnonymousWithoutAStoredToken)
{
    // A baseline: an unchanged count after start() shows that no silent sign-in was tried.
    const auto tokenRequests = requestsTo(cloud.signIn(), "/oauth2/token");
    start();
    pump_posted();
    EXPECT_FALSE(model->loggedIn.value());
    EXPECT_FALSE(model->user.value().authenticated);
    EXPECT_TRUE(shown->users.empty());
    EXPECT_EQ(requestsTo(cloud.signIn(), "/oauth2/token"), tokenRequests);
    EXPECT_TRUE(analytics::VaelAnalytics::instance().isAnonymous());
}

// One sign-in: silent (a token stored by an earlier run) or started by the user, succeeding or not.
struct SignInCase {
    const char* name;
    bool silent;
    bool succeeds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SignInCase. Without it, failure messages would show the struct's raw bytes.
void PrintTo(const SignInCase& tested, std::ostream* out)
{
    *out << tested.name;
}

class SignInOutcome : public AccountModel, public ::testing::WithParamInterface<SignInCase> { };

TEST_P(SignInOutcome, SetsTheUserAndStoresTheTokenOnlyOnSuccess)
{
    const auto& row = GetParam();
    const std::string account = cloud.accountId();
    std::string earlierToken;
    if (row.silent) {
        if (row.succeeds) {
            // An earlier run signed in and left its token.
            start();
            // Its announcements are wiped below, so that the count of one checked later covers the
            // second start alone. The object is emptied in place because the handlers share it.
            signIn();
            earlierToken = storedToken().value_or("");
            ASSERT_TRUE(cloud.refreshTokenValid(earlierToken));
            *shown = Shown {};
        } else {
            // Planted directly, with no sign-in before it: the model finds a token and tries it,
            // and the service turns it down.
            earlierToken = "a-token-the-service-never-gave";
            keychain().store(TalsenConnect::refreshTokenKey, earlierToken);
        }
        // The analytics identity is process-wide and may still name the account of the earlier
        // run. Resetting it makes the later check show that the silent sign-in set it.
        analytics::VaelAnalytics::instance().setUserId("");
        start();
        ASSERT_TRUE(announced(1));
    } else {
        start();
        // Scripted after start() and used by the exchange of the code for tokens. The redirect
        // itself is genuine, so the failure comes from the service and not from the URL check.
        if (!row.succeeds)
            cloud.signIn().script(
                "POST", "/oauth2/token", sim::ScriptedReply::json(400, R"({"error":"invalid_grant"})"));
        model->authenticate(loginRedirect());
        ASSERT_TRUE(announced(1));
    }
    // announced(1) returns at the first announcement; this extra round lets a surplus one arrive
    // before the exact count is checked.
    pump_posted();

    ASSERT_EQ(shown->users.size(), 1u);
    EXPECT_EQ(shown->users[0].authenticated, row.succeeds);
    EXPECT_EQ(model->loggedIn.value(), row.succeeds);
    // Unlike `user`, which is announced in both outcomes, loggedIn speaks only on a change: a
    // failed sign-in goes from false to false and leaves the list empty.
    EXPECT_EQ(shown->loggedIn, row.succeeds ? std::vector<bool> { true } : std::vector<bool> {});
    if (row.succeeds) {
        EXPECT_EQ(shown->users[0].info.username, account);
        EXPECT_FALSE(shown->users[0].info.email.empty());
        EXPECT_TRUE(shown->failures.empty());
        // The token of this sign-in, one the service honours.
        const auto stored = storedToken();
        // The service is asked about the stored token instead of comparing it with `earlierToken`,
        // so the check holds whether a silent sign-in keeps the old token or replaces it.
        ASSERT_TRUE(stored);
        EXPECT_TRUE(cloud.refreshTokenValid(*stored));
        EXPECT_EQ(analytics::VaelAnalytics::instance().getUserId(), account);
        EXPECT_FALSE(analytics::VaelAnalytics::instance().isAnonymous());
    } else {
        EXPECT_EQ(shown->users[0].info, connect::UserInfo {});
        // Only a sign-in the user started says so.
        EXPECT_EQ(shown->failures.size(), row.silent ? 0u : 1u);
        if (!row.silent && !shown->failures.empty()) {
            EXPECT_FALSE(shown->failures[0].empty());
        }
        // A failed silent sign-in leaves the stored token; a failed interactive one stores none.
        EXPECT_EQ(storedToken().value_or("(none)"), row.silent ? earlierToken : "(none)");
        EXPECT_TRUE(analytics::VaelAnalytics::instance().isAnonymous());
    }
}

// The last argument turns the row's name into the end of the test name, as in
// "Account/SignInOutcome.SetsTheUserAndStoresTheTokenOnlyOnSuccess/SilentFails". The names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Account, SignInOutcome,
    ::testing::Values(SignInCase { "SilentSucceeds", true, true }, SignInCase { "SilentFails", true, false },
        SignInCase { "InteractiveSucceeds", false, true }, SignInCase { "InteractiveFails", false, false }),
    [](const ::testing::TestParamInfo<SignInCase>& tested) { return std::string(tested.param.name); });

TEST_F(AccountModel, AKeychainThatFailsIsLoggedAndTheAccountStillWorks)
{
    lockedKeychain = true;
    const auto tokenRequests = requestsTo(cloud.signIn(), "/oauth2/token");
    qoru::testing::LogCapture log;
    start();
    pump_posted();
    // Read as no token: no silent sign-in.
    EXPECT_TRUE(contains_line(log.lines(), "warning Failed reading refresh token "));
    EXPECT_EQ(requestsTo(cloud.signIn(), "/oauth2/token"), tokenRequests);

    const auto storeFailures = tracked(analytics::error_refresh_token_store);
    // signIn() itself requires loggedIn to be true, so this also shows that a token that cannot be
    // stored does not spoil the sign-in.
    signIn();
    EXPECT_TRUE(contains_line(log.lines(), "error Failed to store refresh token! "));
    EXPECT_EQ(tracked(analytics::error_refresh_token_store), storeFailures + 1);
    EXPECT_TRUE(shown->failures.empty());

    const auto before = shown->users.size();
    model->logout();
    // Checked without pumping: the token is removed inside logout(), before the sign-out is
    // announced.
    EXPECT_TRUE(contains_line(log.lines(), "error Failed to remove refresh token! "));
    ASSERT_TRUE(announced(before + 1));
    EXPECT_FALSE(model->loggedIn.value());
}

TEST_F(AccountModel, TheProfileIsLoggedAtDebugLevelOnly)
{
    start();
    qoru::testing::LogCapture log;
    signIn();
    const auto& info = model->user.value().info;
    ASSERT_FALSE(info.email.empty());
    // Guards against an empty pass: if the profile were not logged at all, the loop below would
    // check nothing and still succeed.
    int mentions = 0;
    for (const auto& line : log.lines()) {
        for (const auto* personal : { &info.email, &info.givenName, &info.familyName }) {
            // An empty name has to be skipped, since find() of an empty string matches at position
            // 0 of any line.
            if (!personal->empty() && line.find(*personal) != std::string::npos) {
                ++mentions;
                // rfind() with position 0 is a prefix test: it gives 0 for a line that starts with
                // "debug " and npos for one that has it further on or not at all.
                EXPECT_EQ(line.rfind("debug ", 0), 0u) << line;
            }
        }
    }
    EXPECT_GT(mentions, 0);
}

TEST_F(AccountModel, AFailedSilentSignInIsLoggedAndShowsNothing)
{
    // Stored before start(), because the model looks for a token when it is made.
    keychain().store(TalsenConnect::refreshTokenKey, "rejected-token");
    qoru::testing::LogCapture log;
    start();
    ASSERT_TRUE(announced(1));
    EXPECT_TRUE(contains_line(log.lines(), "error Authentication failed: "));
    EXPECT_TRUE(shown->failures.empty());
}

// A URL handed to the editor, made from the real redirect of the sign-in in progress.
struct RedirectCase {
    const char* name;
    // From the redirect "talsenvael://loggedin?code=...&state=...".
    std::string (*make)(const std::string& redirect);
    // Kept apart from signsIn because a URL can have the right address and still be turned down:
    // the NoState row is true here and false there.
    bool matches; // scheme, host and path are those of the redirect URI
    bool signsIn;
};

void PrintTo(const RedirectCase& tested, std::ostream* out)
{
    *out << tested.name;
}

std::string replace_prefix(const std::string& redirect, const std::string& prefix)
{
    return prefix + redirect.substr(std::string(TalsenConnect::callback_ref_url).size());
}

std::string without_state(const std::string& redirect)
{
    // at() below throws if the redirect has no code, which fails the test instead of building a
    // URL that would be refused for another reason.
    const auto query = web::uri::split_query(web::uri(redirect).query());
    return std::string(TalsenConnect::callback_ref_url)
        + "?code=" + web::uri::encode_data_string(query.at("code"));
}

class RedirectMatching : public AccountModel, public ::testing::WithParamInterface<RedirectCase> { };

TEST_P(RedirectMatching, OnlyTheRedirectOfTheSignInInProgressSignsIn)
{
    const auto& row = GetParam();
    start();
    pump_posted();
    // Each row starts from a real sign-in in progress, so a refusal comes from the altered URL and
    // not from the lack of anything to finish.
    const std::string redirect = loginRedirect();
    const std::string url = row.make(redirect);
    // Read after the redirect was fetched, so that only requests caused by authenticate() can
    // raise it.
    const auto tokenRequests = requestsTo(cloud.signIn(), "/oauth2/token");
    // A static check of the address alone; it knows nothing of the sign-in in progress, which
    // authenticate() checks as well.
    EXPECT_EQ(TalsenConnect::isSignInRedirect(url), row.matches) << url;

    qoru::testing::LogCapture log;
    model->authenticate(url);
    if (row.signsIn) {
        ASSERT_TRUE(announced(1));
        EXPECT_TRUE(model->loggedIn.value());
        return;
    }
    // Gives work wrongly posted by a refused URL the chance to show up before the checks that
    // nothing happened.
    pump_posted();
    EXPECT_EQ(contains_line(log.lines(), "error Invalid callback URL, bailing \""), !row.matches);
    // Neither the code nor the state reaches the log.
    const auto query = web::uri::split_query(web::uri(redirect).query());
    EXPECT_FALSE(contains_line(log.lines(), query.at("code")));
    EXPECT_FALSE(contains_line(log.lines(), query.at("state")));
    // Nothing asked of the service, nothing shown, nothing changed.
    EXPECT_EQ(requestsTo(cloud.signIn(), "/oauth2/token"), tokenRequests);
    EXPECT_TRUE(shown->users.empty());
    EXPECT_TRUE(shown->failures.empty());
    EXPECT_FALSE(model->loggedIn.value());
}

// The LongerHost and OtherPath rows begin with the genuine address and then go on, so comparing
// only the start of the URL would let them through; the host and path have to match as a whole.
INSTANTIATE_TEST_SUITE_P(Account, RedirectMatching,
    ::testing::Values(RedirectCase { "Exact", [](const std::string& r) { return r; }, true, true },
        RedirectCase { "OtherHost",
            [](const std::string& r) { return replace_prefix(r, "talsenvael://elsewhere"); }, false, false },
        RedirectCase { "LongerHost",
            [](const std::string& r) { return replace_prefix(r, "talsenvael://loggedin.evil/"); }, false,
            false },
        RedirectCase { "OtherPath",
            [](const std::string& r) { return replace_prefix(r, "talsenvael://loggedin/elsewhere"); }, false,
            false },
        RedirectCase { "OtherScheme",
            [](const std::string& r) { return replace_prefix(r, "https://loggedin"); }, false, false },
        RedirectCase { "NoState", without_state, true, false }),
    [](const ::testing::TestParamInfo<RedirectCase>& tested) { return std::string(tested.param.name); });

TEST_F(AccountModel, AForeignRedirectWhileSignedInKeepsTheUser)
{
    start();
    signIn();
    const auto user = model->user.value();
    // Starts a second sign-in while the first user is still signed in, so the foreign redirect
    // meets a state that is being waited for.
    model->login();
    const auto announcements = shown->users.size();
    // The address is the genuine one, so the URL passes isSignInRedirect() and it is the state
    // that does not fit.
    model->authenticate(std::string(TalsenConnect::callback_ref_url) + "?code=made-up&state=someone-elses");
    pump_posted();
    EXPECT_EQ(shown->users.size(), announcements);
    EXPECT_EQ(model->user.value(), user);
    EXPECT_TRUE(shown->failures.empty());
}

TEST_F(AccountModel, AServiceErrorInTheRedirectIsShown)
{
    start();
    const auto redirect = loginRedirect();
    // The error has to carry the state of this sign-in, or it would be dropped as foreign and not
    // shown.
    const auto state = web::uri::split_query(web::uri(redirect).query()).at("state");
    model->authenticate(std::string(TalsenConnect::callback_ref_url)
        + "?error=access_denied&error_description=The+user+said+no&state=" + state);
    ASSERT_TRUE(announced(1));
    ASSERT_EQ(shown->failures.size(), 1u);
    // The plus signs of the query are decoded to spaces before the text is shown:
    // "The+user+said+no" becomes "The user said no".
    EXPECT_NE(shown->failures[0].find("The user said no"), std::string::npos) << shown->failures[0];
    EXPECT_FALSE(model->loggedIn.value());
}

TEST_F(AccountModel, ABrowserThatDoesNotStartIsTrackedAndLogged)
{
    browser->starts = false;
    start();
    qoru::testing::LogCapture log;
    const auto before = tracked(analytics::error_wq_url_launch);
    model->login();
    // No pumping in between: login() tracks the failed launch before it returns.
    EXPECT_EQ(tracked(analytics::error_wq_url_launch), before + 1);
    ASSERT_EQ(browser->opened.size(), 1u);
    // The page is named without its query, which carries the sign-in's state.
    const auto page = browser->opened[0];
    // Cuts the page at its question mark, so "page?state=s" is expected in the log as "page".
    // Without a question mark find() gives npos and the whole text is kept.
    EXPECT_TRUE(contains_line(log.lines(),
        "warning Launching URL \"" + page.substr(0, page.find('?')) + "\" may not have not worked"));
    EXPECT_FALSE(contains_line(log.lines(), "state="));
}

TEST_F(AccountModel, LogoutAndDeletionForgetTheTokenAndSignOut)
{
    // Both ways out share one test. The first pass leaves the keychain empty, so the second
    // start() makes no silent sign-in, but `shown` keeps growing, which is why the checks use
    // `before` and back().
    for (const bool deletion : { false, true }) {
        SCOPED_TRACE(deletion ? "delete account" : "logout");
        start();
        signIn();
        // Copied now, because the keychain forgets it below and the service still has to be asked
        // whether it honours it.
        const auto token = storedToken().value_or("");
        const auto before = shown->users.size();
        const auto clicked = tracked(deletion ? analytics::event_delete_account : analytics::event_logout);
        const auto deletions = cloud.deletionRequests();
        if (deletion)
            model->deleteAccount();
        else
            model->logout();
        // Forgotten before the service is asked.
        EXPECT_FALSE(storedToken());
        ASSERT_TRUE(announced(before + 1));
        EXPECT_EQ(shown->users.back(), TalsenConnect::User {});
        EXPECT_FALSE(model->loggedIn.value());
        EXPECT_FALSE(cloud.refreshTokenValid(token));
        // Expects one more deletion request after deleteAccount() and none after logout().
        EXPECT_EQ(cloud.deletionRequests(), deletions + (deletion ? 1 : 0));
        EXPECT_TRUE(analytics::VaelAnalytics::instance().isAnonymous());
        EXPECT_EQ(tracked(deletion ? analytics::event_delete_account : analytics::event_logout), clicked + 1);
        EXPECT_TRUE(shown->warnings.empty());
    }
}

TEST_F(AccountModel, ARefusedDeletionIsShownOnTheMessageThreadAndStillSignsOut)
{
    start();
    signIn();
    // Scripted for the deletion path, so the account is still signed in normally and only the
    // request to delete it is answered with an error.
    cloud.userService().script("POST", "/request-user-deletion", sim::ScriptedReply::json(500, "{}"));
    const auto failures = tracked(analytics::error_wq_delete_account);
    const auto before = shown->users.size();
    model->deleteAccount();
    ASSERT_TRUE(announced(before + 1));
    // A wait of its own, as the box need not be there yet when the sign-out is announced.
    ASSERT_TRUE(pump_until([&] { return !shown->warnings.empty(); }));
    EXPECT_EQ(shown->warnings[0].title, "Delete account failed");
    EXPECT_FALSE(shown->warnings[0].message.empty());
    EXPECT_TRUE(shown->warnings[0].onMessageThread);
    EXPECT_FALSE(model->loggedIn.value());
    // The token is gone although the service refused: forgetting it does not depend on the answer.
    EXPECT_FALSE(storedToken());
    EXPECT_EQ(tracked(analytics::error_wq_delete_account), failures + 1);
}

TEST_F(AccountModel, ALogoutTheSessionRefusesIsTrackedAndStillSignsOut)
{
    // Nobody is signed in: the session refuses the sign-out before sending anything.
    start();
    pump_posted();
    const auto failures = tracked(analytics::error_wq_logout);
    model->logout();
    // Not inside the call, even when the session answers at once.
    EXPECT_TRUE(shown->users.empty());
    // The user is announced although nobody was signed in and the value stays the default one, so
    // a caller waiting for the logout to end does get its signal.
    ASSERT_TRUE(announced(1));
    EXPECT_EQ(shown->users[0], TalsenConnect::User {});
    EXPECT_FALSE(model->loggedIn.value());
    EXPECT_EQ(tracked(analytics::error_wq_logout), failures + 1);
}

TEST_F(AccountModel, GoingAwayDuringTheSilentSignInWaitsForItAndShowsNothing)
{
    keychain().store(TalsenConnect::refreshTokenKey, "slow-token");
    // The lambda is called on the spot, because the delay has to be set on the reply after json()
    // has made it. The 300 ms keep the token request open while the model is destroyed.
    cloud.signIn().script("POST", "/oauth2/token", [] {
        auto reply = sim::ScriptedReply::json(400, R"({"error":"invalid_grant"})");
        reply.delay = std::chrono::milliseconds(300);
        return reply;
    }());
    const auto requests = cloud.signIn().requests().size();
    start();
    // Waits until the service has the request, without pumping the message loop, so the model goes
    // away in the middle of the exchange and not before it. Ten seconds is only the upper limit.
    ASSERT_TRUE(cloud.signIn().waitForRequests(requests + 1, std::chrono::seconds(10)));
    disconnect();
    model.reset();
    // Runs what was posted before the model went, which must cope with its absence.
    pump_posted();
    EXPECT_TRUE(shown->users.empty());
}

} // namespace
} // namespace qoru::vael::ui
