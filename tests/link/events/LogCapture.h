// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qoru::vael::events::test_support {

/// Records what the process-wide logger writes while it lives, as "level|text" lines.
/// Create it before any thread that logs starts and destroy it after they ended: the logger's
/// sink list itself is not guarded.
class LogCapture {
public:
    LogCapture()
        : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096))
    {
        sink->set_pattern("%l|%v");
        spdlog::default_logger()->sinks().push_back(sink);
    }
    ~LogCapture()
    {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        auto all = sink->last_formatted();
        for (auto& line : all)
            line.erase(line.find_last_not_of("\r\n") + 1);
        return all;
    }

    /// How many lines contain `text`.
    std::size_t count(const std::string& text) const
    {
        const auto all = lines();
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};

} // namespace qoru::vael::events::test_support
