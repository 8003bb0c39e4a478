// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CloudCalls.h"

#include "cloud/Session.h"
#include "cloud/VaelBackup.h"

#include <mutex>
#include <utility>
#include <vector>

namespace qoru::vael::ui {

CloudCalls::Call::Call(std::shared_ptr<State> state)
    : state_(std::move(state))
{
}

CloudCalls::Call::~Call()
{
    done();
}

void CloudCalls::Call::done()
{
    {
        std::lock_guard lock(mutex_);
        if (done_)
            return;
        done_ = true;
    }
    {
        std::lock_guard lock(state_->mutex);
        --state_->count;
    }
    state_->ended.notify_all();
}

CloudCalls::CloudCalls()
    : state_(std::make_shared<State>())
{
}

std::shared_ptr<CloudCalls::Call> CloudCalls::start()
{
    {
        std::lock_guard lock(state_->mutex);
        ++state_->count;
    }
    return std::make_shared<Call>(state_);
}

bool CloudCalls::waitForNone(std::chrono::milliseconds patience)
{
    std::unique_lock lock(state_->mutex);
    return state_->ended.wait_for(lock, patience, [this] { return state_->count == 0; });
}

void leave_to_process(
    std::unique_ptr<connect::vael::VaelBackup> client, std::shared_ptr<connect::Session> session)
{
    struct Left {
        std::shared_ptr<connect::Session> session;
        std::unique_ptr<connect::vael::VaelBackup> client;
    };
    // Never freed, nor destroyed at exit: a request still running may reach either at any time
    // until the process ends. Held through a static, so a leak checker sees them in use.
    static std::mutex mutex;
    static auto* const kept = new std::vector<Left>();
    const std::lock_guard lock(mutex);
    kept->push_back(Left { std::move(session), std::move(client) });
}

} // namespace qoru::vael::ui
