// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/streams/DistinctUntilChanged.h"
#include "base/streams/Subscription.h"

#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qoru::vael::model {

/// Base of the observables of the device layers. The derived class holds the streams
/// (`qoru::streams::Subject` / `Behavior`) and offers one subscribe operation per stream that takes
/// a subscriber token and a callback; this base files every such subscription under its token, so
/// that a subscriber ends all of its subscriptions, on any number of streams, with one
/// `unsubscribe(token)`.
///
/// Tokens are never dereferenced: subscribers pass their own address or that of a local waiting
/// object. A token's entry, once made, stays for the observable's life; unsubscribing empties it.
///
/// Threads: subscribe, unsubscribe and publish from any thread. Callbacks run synchronously on the
/// publishing thread; a callback that throws loses its own subscription (the stream logs it at
/// error level) while the stream goes on delivering to the others. `unsubscribe` and
/// `unsubscribeAll` return only once no other thread runs a callback of the ended subscriptions, so
/// a subscriber may unsubscribe in its destructor and then die; called from inside such a callback
/// they do not wait for that callback itself. The caller must not hold a lock that one of its
/// callbacks takes.
///
/// Destroying the observable releases its streams without calling any callback; owners end their
/// subscriptions before it goes.
class ModelObservable {
public:
    ModelObservable() = default;
    ModelObservable(const ModelObservable&) = delete;
    ModelObservable& operator=(const ModelObservable&) = delete;
    virtual ~ModelObservable() = default;

    /// Ends every subscription filed under `token`, in the order they were made. A token never used,
    /// or already emptied, is ignored.
    void unsubscribe(void* token);

    /// Ends every subscription of every token; the tokens stay known with empty lists.
    void unsubscribeAll();

protected:
    /// Subscribes `callback` to `stream`; a behaviour hands its current value to the callback before
    /// this returns. Does not touch the registry: hand the result to `addSubscriber`.
    template <typename Stream, typename Callback>
    static streams::Subscription subscribe(Stream& stream, Callback&& callback)
    {
        return stream.subscribe(
            std::function<void(const typename Stream::value_type&)>(std::forward<Callback>(callback)));
    }

    /// As `subscribe`, with a distinct-until-changed filter (by `==`) of this subscription's own:
    /// the first value always passes, later ones only when they differ from the last delivered one.
    template <typename Stream, typename Callback>
    static streams::Subscription subscribeOnlyUpdateIfChanged(Stream& stream, Callback&& callback)
    {
        using T = typename Stream::value_type;
        return stream.subscribe(streams::distinctUntilChanged<T>(
            std::function<void(const T&)>(std::forward<Callback>(callback))));
    }

    /// Files `subscription` under `token`, after the ones filed before.
    void addSubscriber(void* token, streams::Subscription&& subscription);

private:
    std::mutex m_mutex;
    std::unordered_map<void*, std::vector<streams::Subscription>> m_registry;
};

} // namespace qoru::vael::model
