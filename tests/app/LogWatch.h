// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qoru::vael::ui::testing {

// The process's log lines, as any thread writes them, while a watch lives. The default logger gets
// one extra sink for the whole run, added before main() while no other thread logs (replacing the
// logger later would race with the threads of the layers below); a watch only switches recording on
// and off. One watch at a time.
class LogWatch {
public:
    LogWatch();
    ~LogWatch();

    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // Whether a line containing `text` has been logged since the watch began.
    bool seen(const std::string& text) const;
    std::vector<std::string> lines() const;

    // Runs `action` on the logging thread the first time a line containing `text` is logged (at
    // once when it has been already). The action must not log.
    void whenSeen(std::string text, std::function<void()> action);
};

} // namespace qoru::vael::ui::testing
