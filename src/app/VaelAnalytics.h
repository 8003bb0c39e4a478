// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/Segment.h"
#include "toolkit/analytics/AnalyticsNames.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qoru::vael::ui::analytics {

// The process's one analytics client and the identity it reports.
//
// Identity: an anonymous id (a UUID, kept under "AnalyticsID" in the application's preference store,
// made on the first run) until the user signs in; from then on the account's id. The first account
// that ever signs in on this computer is kept under "TalsenConnectID" and identified once; every
// sign-in links the current anonymous id to the account (alias) and stores a fresh anonymous id for
// the next one. A new start of the editor is anonymous again, with the latest stored id.
//
// Every part of the editor sends through instance(): `track(name, properties)` (queued, without the
// operating system's context, except "App Launched" with the context and "App Quit" sent
// synchronously) and `screen(title)`. The names are the constants of this namespace
// (toolkit/analytics/AnalyticsNames.h). The first instance() also installs the toolkit's
// TrackingHook (toolkit/analytics/TrackingHook.h), so toolkit controls send through the client too;
// the application makes that first call on the message thread while it starts, as the hook expects.
//
// The service's credentials are a setting (VAEL_ANALYTICS_CREDENTIALS, see cloud/SegmentCredentials.h);
// none is built in. Without them the client sends nothing.
class VaelAnalytics {
public:
    // Where the identity is kept: a text value under a key.
    struct IdentityStore {
        std::function<std::optional<std::string>(const std::string& key)> find;
        std::function<void(const std::string& key, const std::string& value)> store;

        // The application's preference store, through the identity helpers of the cloud client,
        // with App::manufacturer() as their namespace.
        static IdentityStore application();
    };

    static constexpr char analyticsIdKey[] = "AnalyticsID";
    static constexpr char accountIdKey[] = "TalsenConnectID";

    // The process's client; the first call creates it (thread-safe) on the application's store and
    // installs the tracking hook. Any thread. Lives until the process exits.
    static segment::Segment& instance();

    // Whether an anonymous id is stored: false on the very first run. Any thread.
    static bool idExists();

    // Reports as the signed-in account `userId` from now on (see the class comment). Called by the
    // account model each time it publishes a signed-in user; message thread.
    static void useId(const std::string& userId);

    // The credentials of an environment of the analytics service: "PROD", the one the editor uses,
    // has the credentials setting; every other name has none (an empty text).
    static std::string writeKey(std::string_view environment);

    // A facade of its own on `store`, with the given credentials: what instance() is made of.
    // Creating it reads or makes the anonymous id; nothing is sent.
    VaelAnalytics(IdentityStore store, std::string credentials);

    VaelAnalytics(const VaelAnalytics&) = delete;
    VaelAnalytics& operator=(const VaelAnalytics&) = delete;

    segment::Segment& client() { return segment_; }

    // idExists() and useId() on this facade's store and client.
    bool hasAnonymousId() const;
    void switchToAccount(const std::string& userId);

private:
    static VaelAnalytics& shared();
    static std::string anonymousUuid(const IdentityStore& store);

    IdentityStore store_;
    segment::Segment segment_;
};

} // namespace qoru::vael::ui::analytics
