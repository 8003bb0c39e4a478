// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/streams/SubscriptionState.h"

#include <memory>
#include <utility>

namespace qoru::streams {

/// Handle of one subscription to a `Subject` or a `Behavior`. Copies share the subscription;
/// destroying a handle does not end it (the stream keeps its callback until it is ended or the
/// stream goes). A default-constructed handle refers to nothing and counts as ended.
///
/// May be used from any thread.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<SubscriptionState> state)
        : m_state(std::move(state))
    {
    }

    /// Ends the subscription; see `SubscriptionState::end` for the wait for deliveries in flight on
    /// other threads. Does nothing when it has already ended.
    void unsubscribe() const
    {
        if (m_state)
            m_state->end();
    }

    /// True while publications still reach the callback.
    bool isSubscribed() const { return m_state && m_state->isActive(); }

private:
    std::shared_ptr<SubscriptionState> m_state;
};

} // namespace qoru::streams
