// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Segment.h"

#include "cloud/SegmentDiagnostics.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <future>

namespace qoru::segment {

// Builds analytics events from the stored identity and hands them to the background handler, or
// directly to the client for a synchronous track. The public constructors delegate to the private
// one, which decides from the credentials whether sending is enabled. One mutex covers reads and
// writes of the identity, and events that need it are built under that lock. When sending is
// disabled, events are still built, then dropped in `queue` or `sendNow`.
Segment::Segment(std::string credentials, std::string userId_, std::string anonymousId_, bool anonymous_)
    : Segment(std::move(credentials), std::move(userId_), std::move(anonymousId_), anonymous_, std::nullopt,
        defaultSynchronousTimeout)
{
}

Segment::Segment(std::string credentials, std::string userId_, std::string anonymousId_, bool anonymous_,
    std::string appName, std::string appVersion, std::chrono::milliseconds synchronousTimeout_)
    : Segment(std::move(credentials), std::move(userId_), std::move(anonymousId_), anonymous_,
        AppContext { std::move(appName), std::move(appVersion) }, synchronousTimeout_)
{
}

// Members are initialised in the order the class declares them, not the order of this list.
// `enabled` must therefore stay declared before `eventHandler`, which receives it.
Segment::Segment(std::string credentials, std::string userId_, std::string anonymousId_, bool anonymous_,
    std::optional<AppContext> appContext, std::chrono::milliseconds synchronousTimeout_)
    : userId(std::move(userId_))
    , anonymousId(std::move(anonymousId_))
    , anonymous(anonymous_)
    , enabled(!credentials.empty())
    , synchronousTimeout(synchronousTimeout_)
    , client(credentials)
    , eventHandler(client, enabled)
{
    // Runs before the constructor returns, so no caller can queue an event through this object
    // before the context is set.
    if (appContext) {
        client.setAppContext(std::move(appContext->name), std::move(appContext->version));
    }
    if (!enabled) {
        SPDLOG_WARN("No analytics credentials are set: analytics events will not be sent");
    }
}

Segment::~Segment() = default;

void Segment::track(const std::string& event, const std::map<std::string, std::string>& properties,
    bool synchronous, bool includeSystemContext)
{
    // The lock covers only the building. A synchronous send can wait for the whole time-out, 5000
    // ms by default, and holding the lock that long would block every identity getter and setter.
    std::unique_ptr<SegmentEvent> built;
    {
        const std::lock_guard lock(identityMutex);
        built = std::make_unique<SegmentEvent>(
            event, properties, userId, anonymousId, anonymous, includeSystemContext, SegmentEventType::track);
    }
    if (synchronous) {
        sendNow(std::move(built));
    } else {
        queue(std::move(built));
    }
}

void Segment::identify(const std::string& userId_, const std::map<std::string, std::string>& traits)
{
    // The lock is held across the queueing too, so no event can be built under the new user before
    // the identify event is handed over. If queueing throws, the old identity stays. The mutex is
    // not recursive, so nothing called from `queue` may use the identity members on this thread.
    const std::lock_guard lock(identityMutex);
    queue(std::make_unique<SegmentEvent>(
        std::string(), traits, userId_, anonymousId, false, false, SegmentEventType::identify));
    anonymous = false;
    userId = userId_;
}

void Segment::alias(const std::string& previousId, const std::string& userId_)
{
    // Needs no lock, since both ids come from the caller. The previous id takes the place where
    // the other events pass the anonymous id.
    queue(std::make_unique<SegmentEvent>(std::string(), std::map<std::string, std::string>(), userId_,
        previousId, false, false, SegmentEventType::alias));
}

void Segment::screen(const std::string& screenName)
{
    std::unique_ptr<SegmentEvent> built;
    {
        const std::lock_guard lock(identityMutex);
        built = std::make_unique<SegmentEvent>(screenName, std::map<std::string, std::string>(), userId,
            anonymousId, anonymous, false, SegmentEventType::screen);
    }
    queue(std::move(built));
}

void Segment::queue(std::unique_ptr<SegmentEvent> event)
{
    if (enabled) {
        eventHandler.handleEvent(std::move(event));
    }
}

void Segment::sendNow(std::unique_ptr<SegmentEvent> event)
{
    if (!enabled) {
        return;
    }
    try {
        // Shared, because a late callback may still run after this call has given up waiting.
        auto completion = std::make_shared<std::promise<void>>();
        auto done = completion->get_future();
        // The callback may complete the promise only once; a second completion would throw inside
        // it.
        client.request(std::move(event), [completion](std::exception_ptr failure) {
            if (failure) {
                completion->set_exception(failure);
            } else {
                completion->set_value();
            }
        });
        // After a time-out the result is not fetched, because `get` would block until the callback
        // ran.
        if (done.wait_for(synchronousTimeout) != std::future_status::ready) {
            diagnostics::print_line(
                "Segment: WARNING: timed out sending track, cancelling outstanding operations.");
            client.cancel();
            return;
        }
        // Rethrows a failure stored by the callback, so it is reported in the same handler as an
        // exception thrown by the request call itself.
        done.get();
    } catch (...) {
        diagnostics::print_line(diagnostics::describe(std::current_exception()));
    }
}

// Returns a copy made under the lock; a reference could be read while a setter changes the string.
std::string Segment::getAnonymousId() const
{
    const std::lock_guard lock(identityMutex);
    return anonymousId;
}

void Segment::setAnonymousId(const std::string& anonymousId_)
{
    const std::lock_guard lock(identityMutex);
    anonymousId = anonymousId_;
}

std::string Segment::getUserId() const
{
    const std::lock_guard lock(identityMutex);
    return userId;
}

void Segment::setUserId(const std::string& userId_)
{
    const std::lock_guard lock(identityMutex);
    userId = userId_;
}

bool Segment::isAnonymous() const
{
    const std::lock_guard lock(identityMutex);
    return anonymous;
}

// Each setter locks on its own, so an event built between `setUserId` and `setAnonymous` carries
// the new id with the old flag. `identify` changes both in one step.
void Segment::setAnonymous(bool anonymous_)
{
    const std::lock_guard lock(identityMutex);
    anonymous = anonymous_;
}

} // namespace qoru::segment
