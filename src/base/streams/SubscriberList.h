// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/streams/Subscription.h"
#include "base/streams/SubscriptionState.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qoru::streams {

/// The machinery that `Subject` and `Behavior` share: the subscribers of one stream in
/// subscription order, delivery to them, and the lock that keeps publications from overlapping.
///
/// Threads: `add` and the deliveries may run on any thread. The list's own mutex is held only to
/// add a subscriber or to take a snapshot, never while a callback runs, so a callback may subscribe
/// and unsubscribe anywhere. The publication lock is recursive: a publication waits for one running
/// on another thread, while a callback may publish again on the same stream from its own thread.
template <typename T> class SubscriberList {
public:
    using Callback = std::function<void(const T&)>;

    struct Entry : SubscriptionState {
        explicit Entry(Callback c)
            : callback(std::move(c))
        {
        }
        const Callback callback;
    };

    SubscriberList() = default;
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    /// Appends a subscriber. Throws std::invalid_argument for an empty callback.
    std::shared_ptr<Entry> add(Callback callback)
    {
        if (!callback)
            throw std::invalid_argument("a stream subscription needs a callback");
        auto entry = std::make_shared<Entry>(std::move(callback));
        std::lock_guard lock(m_mutex);
        pruneEnded();
        m_entries.push_back(entry);
        return entry;
    }

    /// Calls one subscriber's callback unless it has ended. A callback that throws ends its own
    /// subscription (logged at error level); nothing propagates to the publisher.
    static void deliverTo(Entry& entry, const T& value)
    {
        if (!entry.enterDelivery())
            return;
        try {
            entry.callback(value);
        } catch (...) {
            entry.endAfterFailure(std::current_exception());
        }
        entry.leaveDelivery();
    }

    /// Delivers to every subscriber that exists when the call starts, in subscription order,
    /// skipping those that have ended by the time their turn comes. The caller holds the
    /// publication lock.
    void deliverToAll(const T& value)
    {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(m_mutex);
            pruneEnded();
            snapshot = m_entries;
        }
        for (const auto& entry : snapshot)
            deliverTo(*entry, value);
    }

    /// Serialises publications (and a behaviour's first delivery) on this stream.
    std::unique_lock<std::recursive_mutex> lockPublications() const
    {
        return std::unique_lock<std::recursive_mutex>(m_publication);
    }

private:
    void pruneEnded()
    {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                            [](const std::shared_ptr<Entry>& entry) { return !entry->isActive(); }),
            m_entries.end());
    }

    mutable std::recursive_mutex m_publication;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace qoru::streams
