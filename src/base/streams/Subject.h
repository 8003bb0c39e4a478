// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/streams/SubscriberList.h"
#include "base/streams/Subscription.h"

#include <functional>

namespace qoru::streams {

/// A stream without a current value: a subscriber receives only what is published after it
/// subscribed. Streams never complete and carry no error.
///
/// Delivery is synchronous on the publishing thread, in subscription order, to the subscriptions
/// that exist when the publication starts; `publish` returns after the last callback. Publications
/// from several threads are serialised; a callback may publish on this stream again (the nested
/// publication runs to its end first). Subscribe, unsubscribe and publish from any thread.
/// Serialising means a publication holds this stream's publication lock while its callbacks run,
/// so a callback must not wait for another thread that is about to publish on the same stream.
///
/// Destroying the subject releases its callbacks without calling them; nobody may publish or
/// subscribe while it is being destroyed.
template <typename T> class Subject {
public:
    using value_type = T;

    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    /// Adds a subscriber. Throws std::invalid_argument for an empty callback.
    Subscription subscribe(std::function<void(const T&)> callback)
    {
        return Subscription(m_subscribers.add(std::move(callback)));
    }

    /// Delivers `value` to every subscriber. Never throws on account of a callback: one that
    /// throws loses its subscription, the others still get the value.
    void publish(const T& value)
    {
        const auto lock = m_subscribers.lockPublications();
        m_subscribers.deliverToAll(value);
    }

private:
    SubscriberList<T> m_subscribers;
};

} // namespace qoru::streams
