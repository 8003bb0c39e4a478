// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace qoru::streams {

/// The life of one subscription, shared by the stream that delivers to it and the `Subscription`
/// handles that can end it.
///
/// A stream brackets every call of the subscription's callback with `enterDelivery` and
/// `leaveDelivery`; `end` marks the subscription ended and then waits until no other thread is
/// inside such a bracket. Deliveries of the calling thread itself are not waited for: they are
/// further up its own stack (a callback that ends its own subscription, or one that a nested
/// delivery reaches), and waiting for them would never return.
///
/// All members may be called from any thread. No lock is held while a callback runs.
class SubscriptionState {
public:
    SubscriptionState() = default;
    SubscriptionState(const SubscriptionState&) = delete;
    SubscriptionState& operator=(const SubscriptionState&) = delete;
    virtual ~SubscriptionState() = default;

    /// True until the subscription is ended.
    bool isActive() const;

    /// Begins one delivery on the calling thread. Returns false, and begins nothing, when the
    /// subscription has already been ended; the caller must then skip the callback.
    bool enterDelivery();
    /// Ends the delivery that the last successful `enterDelivery` of this thread began.
    void leaveDelivery();

    /// Ends the subscription: no delivery begins afterwards. Blocks until the deliveries that other
    /// threads are running have left their callbacks, so once this returns the callback runs nowhere
    /// but, possibly, further up the calling thread's own stack. The caller must not hold a lock that
    /// the callback takes, and must not be waited for by a callback it waits for. Idempotent.
    void end();

    /// Ends the subscription from inside its own delivery after its callback threw, and logs the
    /// failure at error level. The other subscriptions of the stream are not affected.
    void endAfterFailure(const std::exception_ptr& failure);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_deliveryLeft;
    bool m_active = true;
    /// One entry per delivery in progress (a thread appears more than once in nested deliveries).
    std::vector<std::thread::id> m_delivering;
};

} // namespace qoru::streams
