// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HandOffInbox.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <mutex>

namespace qoru::vael::ui {

// Queues argument lists under a mutex and passes them to the sink through calls posted to the
// message thread. A post carries no list: it takes whichever is at the front when it runs, which
// keeps the order of arrival. The state is shared so that a post can tell whether the inbox still
// exists.
struct HandOffInbox::State {
    std::mutex mutex;
    std::deque<std::vector<std::string>> waiting;
    Sink sink;
};

HandOffInbox::HandOffInbox()
    : state_(std::make_shared<State>())
{
}

HandOffInbox::~HandOffInbox() = default;

void HandOffInbox::post(const std::shared_ptr<State>& state)
{
    // Held weakly, so a post that runs after the inbox is gone does nothing.
    juce::MessageManager::callAsync([weak = std::weak_ptr<State>(state)] {
        const auto alive = weak.lock();
        if (!alive)
            return;
        std::vector<std::string> arguments;
        Sink sink;
        {
            std::lock_guard lock(alive->mutex);
            // Closing may have emptied the queue since this call was posted.
            if (!alive->sink || alive->waiting.empty())
                return;
            arguments = std::move(alive->waiting.front());
            alive->waiting.pop_front();
            sink = alive->sink;
        }
        // Called with the mutex released, so the sink may use the inbox itself without a deadlock.
        sink(std::move(arguments));
    });
}

void HandOffInbox::deliver(std::vector<std::string> arguments)
{
    std::lock_guard lock(state_->mutex);
    state_->waiting.push_back(std::move(arguments));
    // Without a sink the list just waits, and `open` posts for it.
    if (state_->sink)
        post(state_);
}

void HandOffInbox::open(Sink sink)
{
    std::lock_guard lock(state_->mutex);
    state_->sink = std::move(sink);
    // One post for each list, as a post takes only one: three waiting lists need three.
    for (std::size_t i = 0; i < state_->waiting.size(); ++i)
        post(state_);
}

void HandOffInbox::close()
{
    std::lock_guard lock(state_->mutex);
    state_->sink = nullptr;
    state_->waiting.clear();
}

} // namespace qoru::vael::ui
