// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace qoru::connect {
class Session;
} // namespace qoru::connect

namespace qoru::connect::vael {
class VaelBackup;
} // namespace qoru::connect::vael

namespace qoru::vael::ui {

// The requests a model has started on a cloud client and whose completions have not yet finished.
// A cloud client must outlive every request started on it, so the model's destructor waits for them
// (waitForNone) before its client goes.
//
//     auto call = calls_.start();
//     client.list(..., [call, ...](std::exception_ptr error, ...) {
//         ... // touches only what the completion owns
//         call->done();
//     });
//
// A Call that is destroyed without done() (a completion dropped without being called) counts as
// done then. Any thread.
class CloudCalls {
    struct State;

public:
    class Call {
    public:
        explicit Call(std::shared_ptr<State> state);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        // The completion has finished with everything the model owns. Idempotent.
        void done();

    private:
        std::shared_ptr<State> state_;
        bool done_ = false;
        std::mutex mutex_;
    };

    CloudCalls();

    // Counts one request until its Call is done.
    std::shared_ptr<Call> start();

    // Waits until no request is under way, at most `patience`; true when none is.
    bool waitForNone(std::chrono::milliseconds patience);

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        int count = 0;
    };

    std::shared_ptr<State> state_;
};

// For a model whose waitForNone ran out of patience: its cloud client (when not null) and the
// account session the client's requests run on (their user check and token refresh read it) are
// left to the end of the process rather than destroyed under those requests. Logs nothing.
void leave_to_process(
    std::unique_ptr<connect::vael::VaelBackup> client, std::shared_ptr<connect::Session> session);

} // namespace qoru::vael::ui
