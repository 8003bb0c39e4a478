// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cloud/SegmentClient.h"
#include "cloud/SegmentEventHandler.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qoru::segment {

/// The analytics client the application talks to: it holds the identity events are sent under and
/// turns track, identify, screen and alias into events for the background sender. Callers never
/// wait for the network, except for a synchronous track.
///
/// Without credentials (an empty string: the project ships none) nothing is ever sent; the
/// constructor logs that once and every call returns at once.
///
/// Every member may be called from any thread at once; the identity is guarded by a lock, so an
/// event built while `identify` runs carries either the old or the new identity, never a mix.
class Segment {
public:
    /// How long a synchronous track waits for its answer before it cancels every request.
    static constexpr std::chrono::milliseconds defaultSynchronousTimeout { 5000 };

    Segment(std::string credentials, std::string userId, std::string anonymousId, bool anonymous);
    /// As above, then every request carries the application's name and version in its context.
    Segment(std::string credentials, std::string userId, std::string anonymousId, bool anonymous,
        std::string appName, std::string appVersion,
        std::chrono::milliseconds synchronousTimeout = defaultSynchronousTimeout);
    /// Discards the events still queued, unsent, and stops the worker.
    ~Segment();

    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    /// A track event under the current identity. Asynchronous: queued. Synchronous: sent at once,
    /// waiting at most the synchronous time-out; on time-out it writes a warning to standard error
    /// and cancels every request of the client for good. A failure is written to standard error,
    /// never thrown.
    void track(const std::string& event, const std::map<std::string, std::string>& properties,
        bool synchronous = false, bool includeSystemContext = false);

    /// Queues an identify event for the user id with the traits, then sends as that user from now on
    /// (clears the anonymous flag and sets the user id).
    void identify(const std::string& userId, const std::map<std::string, std::string>& traits = {});

    /// Queues an alias event from the previous id to the user id; the identity stays as it is.
    void alias(const std::string& previousId, const std::string& userId);

    /// Queues a screen event under the current identity, never with the system context.
    void screen(const std::string& screenName);

    std::string getAnonymousId() const;
    void setAnonymousId(const std::string& anonymousId);
    std::string getUserId() const;
    void setUserId(const std::string& userId);
    bool isAnonymous() const;
    void setAnonymous(bool anonymous);

    /// How many events a full queue has dropped.
    std::uint64_t droppedEvents() const { return eventHandler.droppedEvents(); }
    /// True once every queued event has been sent and its request has ended.
    bool allSent() const { return eventHandler.allSent(); }

private:
    struct AppContext {
        std::string name;
        std::string version;
    };
    Segment(std::string credentials, std::string userId, std::string anonymousId, bool anonymous,
        std::optional<AppContext> appContext, std::chrono::milliseconds synchronousTimeout);

    void queue(std::unique_ptr<SegmentEvent> event);
    void sendNow(std::unique_ptr<SegmentEvent> event);

    mutable std::mutex identityMutex;
    std::string userId;
    std::string anonymousId;
    bool anonymous;
    const bool enabled;
    const std::chrono::milliseconds synchronousTimeout;
    SegmentClient client;
    /// Made after `client` and destroyed before it, so the worker has stopped before the client goes.
    SegmentEventHandler eventHandler;
};

} // namespace qoru::segment
