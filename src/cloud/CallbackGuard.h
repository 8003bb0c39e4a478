// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/LogEscape.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

namespace qoru::connect {

/// Calls a caller's completion callback with `args`, once, and keeps whatever it throws from the task
/// runtime (an exception escaping a continuation would end the process or call the callback a second
/// time). An empty callback is skipped. A throwing callback is logged with `what`, never re-called.
template <typename Callback, typename... Args>
void invoke_guarded(const char* what, Callback& callback, Args&&... args)
{
    if (!callback) {
        return;
    }
    try {
        callback(std::forward<Args>(args)...);
    } catch (const std::exception& error) {
        SPDLOG_ERROR("talsen-connect: the {} callback threw: {}", what, log_escape(error.what()));
    } catch (...) {
        SPDLOG_ERROR("talsen-connect: the {} callback threw an unknown exception", what);
    }
}

/// The outcome of a finished task: null when it succeeded, its exception (of any type) otherwise.
template <typename Task> std::exception_ptr failure_of(Task& finished) noexcept
{
    try {
        finished.get();
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace qoru::connect
