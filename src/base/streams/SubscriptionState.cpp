// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/streams/SubscriptionState.h"

#include "base/LogEscape.h"

#include <algorithm>
#include <spdlog/spdlog.h>
#include <string>

namespace qoru::streams {

bool SubscriptionState::isActive() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

bool SubscriptionState::enterDelivery()
{
    std::lock_guard lock(m_mutex);
    if (!m_active)
        return false;
    // Recorded under the lock that also guards the flag, so end() either finds this delivery and
    // waits for it or has already made it impossible.
    m_delivering.push_back(std::this_thread::get_id());
    return true;
}

void SubscriptionState::leaveDelivery()
{
    {
        std::lock_guard lock(m_mutex);
        // Equal ids are interchangeable: a thread nested two deep has two entries, and removing
        // either leaves one for the outer delivery.
        const auto self = std::find(m_delivering.begin(), m_delivering.end(), std::this_thread::get_id());
        if (self != m_delivering.end())
            m_delivering.erase(self);
    }
    // Wakes every waiter, since several threads may be in end(), each with a condition that
    // depends on its own id.
    m_deliveryLeft.notify_all();
}

void SubscriptionState::end()
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(m_mutex);
    m_active = false;
    m_deliveryLeft.wait(lock, [&] {
        return std::all_of(
            m_delivering.begin(), m_delivering.end(), [&](const std::thread::id& id) { return id == self; });
    });
}

void SubscriptionState::endAfterFailure(const std::exception_ptr& failure)
{
    {
        std::lock_guard lock(m_mutex);
        // Does not wait as end() does: the failing delivery is still registered until its caller
        // runs leaveDelivery.
        m_active = false;
    }
    std::string what = "an exception of unknown type";
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    SPDLOG_ERROR(
        "A stream callback threw ({}); its subscription has ended, the others go on.", log_escape(what));
}

} // namespace qoru::streams
