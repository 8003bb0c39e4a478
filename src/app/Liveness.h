// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace qoru::vael::ui {

// Work handed to the message thread on behalf of an owner that may be gone before it runs.
//
// Reports of the connection manager, the device model and the cloud client arrive on their own
// threads. The models of this layer copy what they need into a closure and post it to the message
// thread, where only the closure touches the owner. An owner keeps one Liveness and posts through
// it; a closure whose owner has died by the time the message thread reaches it is dropped:
//
//     class SomeModel {
//     public:
//         SomeModel(...)
//         {
//             observable.subscribeModalState(this, [poster = poster_, this](ModalState state) {
//                 poster.post([this, state] { onModalState(state); }); // message thread, owner alive
//             });
//         }
//     private:
//         Liveness liveness_;
//         const Liveness::Poster poster_ = liveness_.poster(); // what foreign threads use
//     };
//
// Rules:
// - The owner creates, ends and destroys its Liveness on the message thread. A posted closure runs
//   there too, and only while the Liveness has not ended, so the check and the owner's death never
//   race.
// - A Poster is a copyable handle that never touches the owner: take it on the message thread (the
//   owner's constructor) and use it from any thread, also after the owner died; its posts are then
//   dropped. A callback running on another thread must not read the owner's members itself, only
//   its own captures, and post the rest.
// - end() drops everything posted and not yet run and everything posted later; the destructor ends.
//   An owner declares its Liveness before the members whose callbacks post through it (so it is
//   destroyed after them), or calls end() first in its destructor.
// - guard() wraps a callback that the message thread calls directly (a descriptor callback of the
//   event loop, a timer): it does nothing once the Liveness has ended.
// - A dropped closure is destroyed without being called, on whichever thread drops it: its captures
//   must not need the owner for their own destruction.
//
// Subscriptions still have to end when their owner does (Unsubscribe, FacadeSubscriptions): a
// Liveness only makes their late reports harmless.
class Liveness {
public:
    class Poster {
    public:
        // Hands `work` to the message thread (juce::MessageManager::callAsync); it runs there unless
        // the Liveness has ended first. Any thread. Dropped at once when it has ended already.
        void post(std::function<void()> work) const;

        // False once the Liveness has ended. Any thread; off the message thread only a hint.
        bool alive() const { return !token_.expired(); }

    private:
        friend class Liveness;
        explicit Poster(std::weak_ptr<const int> token)
            : token_(std::move(token))
        {
        }

        std::weak_ptr<const int> token_;
    };

    Liveness();
    ~Liveness();

    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    // A handle for posting from any thread. Message thread (or while the owner surely lives).
    Poster poster() const { return Poster(token_); }

    // poster().post(work). Any thread while the owner lives.
    void post(std::function<void()> work) const { poster().post(std::move(work)); }

    // From now on nothing posted through this Liveness runs. Message thread; idempotent.
    void end() { token_.reset(); }

    bool alive() const { return token_ != nullptr; }

    // `callback`, made to do nothing once this Liveness has ended. For callbacks the message thread
    // calls directly.
    template <typename... Args>
    std::function<void(Args...)> guard(std::function<void(Args...)> callback) const
    {
        return [token = std::weak_ptr<const int>(token_), callback = std::move(callback)](Args... args) {
            if (token.lock())
                callback(args...);
        };
    }

private:
    std::shared_ptr<const int> token_;
};

} // namespace qoru::vael::ui
