// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::ui {

// Carries the arguments that later launches hand over from the single-instance listener's thread
// to the message thread. Lists that arrive before the application is ready wait; once it is, each
// is posted to the message thread and given to the sink there, in order. After close() later lists
// are dropped and nothing more is posted.
class HandOffInbox {
public:
    using Sink = std::function<void(std::vector<std::string>)>;

    HandOffInbox();
    ~HandOffInbox();

    HandOffInbox(const HandOffInbox&) = delete;
    HandOffInbox& operator=(const HandOffInbox&) = delete;

    // Any thread.
    void deliver(std::vector<std::string> arguments);
    // Message thread: gives the waiting lists and every later one to `sink`, each in its own posted
    // call.
    void open(Sink sink);
    // Message thread.
    void close();

private:
    struct State;
    static void post(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;
};

} // namespace qoru::vael::ui
