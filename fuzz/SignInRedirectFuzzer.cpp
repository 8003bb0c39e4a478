// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in redirect path (Session::authenticate, the token state, the OAuth2 redirect check) on
// arbitrary URLs, with a real sign-in pending and the local sign-in service behind it. Input: the URL
// the system would hand over; "{state}" in it becomes the state of the pending sign-in and "{code}" a
// code the service accepts, so the fuzzer reaches the paths behind the state check.
//
// Invariants: the callback comes exactly once; no token exchange starts unless the URL's scheme, host
// and path are those of the redirect URI and its query carries the pending state; no error text names
// the pending state; only an exchange signs the session in; a redirect that is not the sign-in's
// leaves the session as it was.
#include "FuzzSupport.h"
#include "LoopbackSettings.h"
#include "cloud/OAuth2Exception.h"
#include "cloud/Session.h"
#include "cloud/SimCloud.h"

#include <cpprest/base_uri.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr const char* redirect_uri = "talsenvael://loggedin";

[[noreturn]] void fault(const char* what)
{
    qoru::fuzz::fault("sign-in redirect", what);
}

bool install_settings(qoru::sim::SimCloud& cloud)
{
    qoru::connect::ServiceSettings::install(qoru::connect::testing::loopback_settings(cloud));
    return true;
}

struct Rig {
    qoru::sim::SimCloud cloud;
    // Before the session, which reads its environment from the settings.
    bool settingsInstalled = install_settings(cloud);
    qoru::connect::Session session { qoru::connect::EnvironmentType::PROD, redirect_uri };
    // Every callback call of the process, and the inputs run to their end.
    std::atomic<long> callbacks { 0 };
    long completed = 0;

    std::size_t tokenRequests()
    {
        const auto requests = cloud.signIn().requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
            [](const qoru::sim::RecordedRequest& request) { return request.path == "/oauth2/token"; }));
    }
};

Rig& rig()
{
    static Rig instance;
    return instance;
}

void replace_all(std::string& text, const std::string& marker, const std::string& value)
{
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
}

// This target's own reading of "the sign-in's redirect": the redirect URI's scheme, host and path,
// and "state=<pending>" somewhere in the form-decoded query.
bool is_the_redirect(const std::string& url, const std::string& pending)
{
    try {
        const web::uri parsed(url);
        if (parsed.scheme() != "talsenvael" || parsed.host() != "loggedin" || parsed.port() != 0
            || !parsed.user_info().empty() || (parsed.path() != "/" && !parsed.path().empty())) {
            return false;
        }
        std::string query = parsed.query();
        std::replace(query.begin(), query.end(), '+', ' ');
        return ("&" + web::uri::decode(query)).find("&state=" + pending) != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

struct Outcome {
    std::mutex mutex;
    std::condition_variable arrived;
    bool called = false;
    std::exception_ptr error;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qoru::fuzz::silence_logging();
    rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rig& r = rig();
    std::string url(reinterpret_cast<const char*>(data), size);
    const std::string login = r.session.startLogin();
    const std::string pending = web::uri::split_query(web::uri(login).query()).at("state");
    replace_all(url, "{state}", pending);
    if (url.find("{code}") != std::string::npos) {
        replace_all(url, "{code}", r.cloud.issueCode());
    }

    if (r.callbacks.load() != r.completed) {
        fault("a sign-in callback came more than once");
    }
    const bool signedInBefore = r.session.authenticated();
    // Cleared for each input, so the record stays small over a long run.
    r.cloud.signIn().clearRequests();
    auto outcome = std::make_shared<Outcome>();
    r.session.authenticate(
        url, [&r, outcome](std::exception_ptr error, qoru::connect::UserInfo, std::string) {
            ++r.callbacks;
            std::lock_guard lock(outcome->mutex);
            outcome->called = true;
            outcome->error = error;
            outcome->arrived.notify_all();
        });
    {
        std::unique_lock lock(outcome->mutex);
        if (!outcome->arrived.wait_for(lock, 60s, [&] { return outcome->called; })) {
            fault("the sign-in callback never came");
        }
    }
    ++r.completed;

    const bool exchanged = r.tokenRequests() > 0;
    if (exchanged && !is_the_redirect(url, pending)) {
        fault("a token exchange started for a URL that is not the sign-in's redirect");
    }
    const bool signedInAfter = r.session.authenticated();
    if (signedInAfter && !signedInBefore && !exchanged) {
        fault("the session was signed in without a token exchange");
    }
    std::string text;
    bool foreign = false;
    try {
        if (outcome->error) {
            std::rethrow_exception(outcome->error);
        }
    } catch (const qoru::connect::oauth2::foreign_redirect& refused) {
        text = refused.what();
        foreign = true;
    } catch (const std::exception& failure) {
        text = failure.what();
    }
    if (text.find(pending) != std::string::npos) {
        fault("an error text names the pending state");
    }
    if (foreign && (exchanged || signedInAfter != signedInBefore)) {
        fault("a redirect that is not the sign-in's changed the session");
    }
    return 0;
}
