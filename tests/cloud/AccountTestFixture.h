// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OAuthTestFixture.h"
#include "cloud/Session.h"
#include "support/Deadlines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

namespace qoru::connect::testing {

/// Records every call of the callbacks it hands out, with the calling thread, and waits for them.
/// The record is shared with the callbacks, so a late call never touches a destroyed test.
template <typename... Args> class Recorder {
public:
    using Call = std::tuple<std::decay_t<Args>...>;

    /// A callback that runs `then` (which may throw) and then records its arguments, so whatever
    /// `then` did is done before wait() returns the call; a throw is passed on after the record.
    std::function<void(Args...)> callback(std::function<void()> then = {})
    {
        return [state = m_state, then](Args... args) {
            std::exception_ptr thrown;
            if (then) {
                try {
                    then();
                } catch (...) {
                    thrown = std::current_exception();
                }
            }
            {
                std::lock_guard lock(state->mutex);
                state->calls.emplace_back(std::move(args)...);
                state->threads.push_back(std::this_thread::get_id());
            }
            state->arrived.notify_all();
            if (thrown) {
                std::rethrow_exception(thrown);
            }
        };
    }

    /// The call number `index` (from 0), waited for; fails the test when it does not come.
    Call& wait(std::size_t index = 0)
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->arrived.wait_for(lock, qoru::test::deadline(std::chrono::seconds(20)),
                [&] { return m_state->calls.size() > index; })) {
            throw std::runtime_error("the callback was not called");
        }
        return m_state->calls[index];
    }

    std::size_t count() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->calls.size();
    }

    std::thread::id thread(std::size_t index = 0) const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->threads.at(index);
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable arrived;
        std::vector<Call> calls;
        std::vector<std::thread::id> threads;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

using SignInRecorder = Recorder<std::exception_ptr, UserInfo, std::string>;
using CompletionRecorder = Recorder<std::exception_ptr>;

/// A session of the local services' PROD deployment.
class SessionTest : public OAuthTest {
protected:
    /// A browser sign-in through `on`, waited for; its outcome.
    SignInRecorder::Call signIn(Session& on)
    {
        SignInRecorder signedIn;
        on.authenticate(browserRedirect(on.startLogin()), signedIn.callback());
        return signedIn.wait();
    }

    /// A successful browser sign-in of `session`.
    void signIn()
    {
        const auto [error, profile, refreshToken] = signIn(session);
        ASSERT_EQ(text_of(error), "");
        ASSERT_TRUE(session.authenticated());
    }

    Session session { EnvironmentType::PROD, redirect_uri };
};

} // namespace qoru::connect::testing
