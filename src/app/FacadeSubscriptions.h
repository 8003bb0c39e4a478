// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <mutex>

namespace qoru::vael::interface {
class VaelDeviceBase;
}

namespace qoru::vael::ui {

// The facade whose model streams a subscriber follows, so that its subscriptions there end when it
// does, or when it moves on to a newer facade.
//
// The connection manager creates a new facade at every connection and its subscribers subscribe to
// it inside the SetupSubscriptions report. The old facade usually dies then, taking the
// subscriptions with it, but a backup or a restore may keep it alive: without this its reports would
// keep reaching a subscriber that follows another amplifier, or one that has died. Use:
//
//     // inside SetupSubscriptions (the connecting thread)
//     auto facade = manager.currentVaelDevice().lock();
//     if (!facade) return;
//     facadeSubscriptions_.follow(facade);   // ends the token's subscriptions on the previous facade
//     facade->observable().subscribeModalState(this, ...);
//
// Any thread; calls are serialised. The unsubscriptions return only once no callback of the token
// runs on another thread, so call follow() and destroy the object where none of those callbacks
// waits (they only post, in this layer), and never from inside one of them.
class FacadeSubscriptions {
public:
    explicit FacadeSubscriptions(void* token);
    // release()
    ~FacadeSubscriptions();

    FacadeSubscriptions(const FacadeSubscriptions&) = delete;
    FacadeSubscriptions& operator=(const FacadeSubscriptions&) = delete;

    // Remembers `facade` as the one the token subscribes to from now on; ends the token's
    // subscriptions on the one remembered before, when that is another facade and still lives.
    void follow(const std::shared_ptr<interface::VaelDeviceBase>& facade);

    // Ends the token's subscriptions on the remembered facade, when it still lives, and forgets it.
    void release();

private:
    void* const token_;
    std::mutex mutex_;
    std::weak_ptr<interface::VaelDeviceBase> followed_;
};

} // namespace qoru::vael::ui
