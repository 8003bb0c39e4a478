// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/streams/SubscriberList.h"
#include "base/streams/Subscription.h"

#include <functional>
#include <mutex>
#include <utility>

namespace qoru::streams {

/// A stream with a current value, set at construction and replaced by every publication. A new
/// subscriber receives the current value at once, on the subscribing thread, before `subscribe`
/// returns, and then every later publication in order: subscribing waits for a publication that
/// another thread is running, so no value is missed or seen twice.
///
/// Delivery and threads as for `Subject`.
template <typename T> class Behavior {
public:
    using value_type = T;

    explicit Behavior(T initial)
        : m_value(std::move(initial))
    {
    }
    Behavior(const Behavior&) = delete;
    Behavior& operator=(const Behavior&) = delete;

    /// Adds a subscriber and hands it the current value. Throws std::invalid_argument for an empty
    /// callback.
    Subscription subscribe(std::function<void(const T&)> callback)
    {
        const auto lock = m_subscribers.lockPublications();
        const auto entry = m_subscribers.add(std::move(callback));
        SubscriberList<T>::deliverTo(*entry, value());
        return Subscription(entry);
    }

    /// Stores `value` as the current value, then delivers it to every subscriber.
    void publish(const T& value)
    {
        const auto lock = m_subscribers.lockPublications();
        {
            std::lock_guard valueLock(m_valueMutex);
            m_value = value;
        }
        m_subscribers.deliverToAll(value);
    }

    /// A copy of the current value.
    T value() const
    {
        std::lock_guard valueLock(m_valueMutex);
        return m_value;
    }

private:
    mutable std::mutex m_valueMutex;
    T m_value;
    SubscriberList<T> m_subscribers;
};

} // namespace qoru::streams
