// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VaelAnalytics.h"

#include "app/App.h"
#include "cloud/SegmentCredentials.h"
#include "platform/Uuid.h"
#include "toolkit/analytics/TrackingHook.h"

namespace qoru::vael::ui::analytics {

// Holds one process-wide client and moves the identity it reports from a stored anonymous id to an
// account. Calls from outside reach the same facade through shared(), which is built on first use
// and reads or makes the anonymous id while it is constructed. switchToAccount() then changes the
// store and the client together.
VaelAnalytics::IdentityStore VaelAnalytics::IdentityStore::application()
{
    return {
        [](const std::string& key) { return segment::uuid::find(App::manufacturer(), key); },
        [](const std::string& key, const std::string& value) {
            segment::uuid::register_new(App::manufacturer(), key, value);
        },
    };
}

// The anonymous id is looked up through store_, not the moved-from parameter, so store_ has to
// stay declared before segment_.
VaelAnalytics::VaelAnalytics(IdentityStore store, std::string credentials)
    : store_(std::move(store))
    , segment_(std::move(credentials), "", anonymousUuid(store_), true, App::name(), App::versionWithBuild())
{
}

VaelAnalytics& VaelAnalytics::shared()
{
    static VaelAnalytics facade(IdentityStore::application(), writeKey("PROD"));
    return facade;
}

segment::Segment& VaelAnalytics::instance()
{
    // Installed once, after the facade exists, by the first call: the application's start on the
    // message thread ("App Launched"), before any view exists.
    static const bool hookInstalled = [] {
        // The hook asks shared() for the client: instance() would re-enter the initialisation of
        // hookInstalled if an event arrived during the installation.
        TrackingHook::install([](const std::string& event, const TrackingHook::Properties& properties) {
            shared().client().track(event, properties);
        });
        return true;
    }();
    (void)hookInstalled;
    return shared().client();
}

bool VaelAnalytics::idExists()
{
    // Reads the store without shared(), because building the facade stores an id and the answer
    // would then be true even on a first run.
    return IdentityStore::application().find(analyticsIdKey).has_value();
}

void VaelAnalytics::useId(const std::string& userId)
{
    // Called only for its effect: the hook is installed even when a sign-in is the first use.
    instance();
    shared().switchToAccount(userId);
}

std::string VaelAnalytics::writeKey(std::string_view environment)
{
    return environment == "PROD" ? segment::credentials_setting() : std::string();
}

bool VaelAnalytics::hasAnonymousId() const
{
    return store_.find(analyticsIdKey).has_value();
}

void VaelAnalytics::switchToAccount(const std::string& userId)
{
    if (!store_.find(accountIdKey)) {
        store_.store(accountIdKey, userId);
        segment_.identify(userId, {});
    }
    // The alias needs the outgoing anonymous id, so it comes before the replacement: with A1
    // current, A1 is linked to the account, then A2 is stored and set.
    segment_.alias(segment_.getAnonymousId(), userId);
    const auto fresh = segment::uuid::create_uuid();
    store_.store(analyticsIdKey, fresh);
    segment_.setAnonymousId(fresh);
    segment_.setUserId(userId);
    segment_.setAnonymous(false);
}

std::string VaelAnalytics::anonymousUuid(const IdentityStore& store)
{
    if (auto stored = store.find(analyticsIdKey))
        return *stored;
    auto fresh = segment::uuid::create_uuid();
    store.store(analyticsIdKey, fresh);
    return fresh;
}

} // namespace qoru::vael::ui::analytics
