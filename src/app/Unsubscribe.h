// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::vael::model {
class ModelObservable;
}

namespace qoru::vael::ui {

// Ends a subscriber's subscriptions on one device-side observable when it is destroyed: a member
// of the subscribing object, made with the token it passes to its subscribe calls (its own address,
// as a rule). Subscribes nothing itself. The observable must outlive the handle; for the streams of a
// facade, which is replaced at every connection, use FacadeSubscriptions.
//
// The destructor calls `unsubscribe(token)`, which returns only once no callback of the token runs
// on another thread; a token without subscriptions is no error. Destroy it on a thread that none of
// the token's callbacks waits for (the message thread: the callbacks of this layer only post).
class Unsubscribe {
public:
    Unsubscribe(model::ModelObservable& observable, void* token);
    ~Unsubscribe();

    Unsubscribe(const Unsubscribe&) = delete;
    Unsubscribe& operator=(const Unsubscribe&) = delete;

private:
    model::ModelObservable& observable_;
    void* const token_;
};

} // namespace qoru::vael::ui
