// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace qoru::testing {

/// Routes spdlog's default logger into memory for the lifetime of the object and puts the previous
/// logger back afterwards. Tests are single-threaded; not for concurrent use.
class LogCapture {
public:
    LogCapture()
        : m_sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64))
        , m_previous(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", m_sink);
        logger->set_pattern("%l %v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(std::move(logger));
    }

    ~LogCapture() { spdlog::set_default_logger(m_previous); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line so far as "level message".
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result = m_sink->last_formatted();
        for (std::string& line : result) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                line.pop_back();
            }
        }
        return result;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_sink;
    std::shared_ptr<spdlog::logger> m_previous;
};

} // namespace qoru::testing
