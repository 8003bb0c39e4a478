// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ModelObservable.h"

namespace qoru::vael::model {

void ModelObservable::addSubscriber(void* token, streams::Subscription&& subscription)
{
    std::lock_guard lock(m_mutex);
    m_registry[token].push_back(std::move(subscription));
}

// The lists are taken out under the mutex but ended after it is released: ending waits for
// callbacks running on other threads, and such a callback may itself subscribe through this
// registry.
void ModelObservable::unsubscribe(void* token)
{
    std::vector<streams::Subscription> ending;
    {
        std::lock_guard lock(m_mutex);
        const auto entry = m_registry.find(token);
        if (entry == m_registry.end())
            return;
        ending.swap(entry->second);
    }
    for (const streams::Subscription& subscription : ending)
        subscription.unsubscribe();
}

void ModelObservable::unsubscribeAll()
{
    std::vector<streams::Subscription> ending;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [token, subscriptions] : m_registry) {
            for (streams::Subscription& subscription : subscriptions)
                ending.push_back(std::move(subscription));
            subscriptions.clear();
        }
    }
    for (const streams::Subscription& subscription : ending)
        subscription.unsubscribe();
}

} // namespace qoru::vael::model
