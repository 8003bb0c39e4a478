// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogWatch.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <utility>

namespace qoru::vael::ui::testing {

namespace {

class WatchSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    void start()
    {
        std::lock_guard lock(mutex_);
        recording = true;
        recorded.clear();
        triggers.clear();
    }

    void stop()
    {
        std::lock_guard lock(mutex_);
        recording = false;
        recorded.clear();
        triggers.clear();
    }

    std::vector<std::string> lines()
    {
        std::lock_guard lock(mutex_);
        return recorded;
    }

    void whenSeen(std::string text, std::function<void()> action)
    {
        std::unique_lock lock(mutex_);
        for (const auto& line : recorded) {
            if (line.find(text) != std::string::npos) {
                lock.unlock();
                action();
                return;
            }
        }
        triggers.emplace_back(std::move(text), std::move(action));
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        if (!recording)
            return;
        std::string line(message.payload.data(), message.payload.size());
        for (auto trigger = triggers.begin(); trigger != triggers.end();) {
            if (line.find(trigger->first) != std::string::npos) {
                trigger->second();
                trigger = triggers.erase(trigger);
            } else {
                ++trigger;
            }
        }
        recorded.push_back(std::move(line));
    }

    void flush_() override { }

private:
    bool recording = false;
    std::vector<std::string> recorded;
    std::vector<std::pair<std::string, std::function<void()>>> triggers;
};

WatchSink& sink()
{
    static const auto shared = [] {
        auto watch = std::make_shared<WatchSink>();
        const auto previous = spdlog::default_logger();
        std::vector<spdlog::sink_ptr> sinks(previous->sinks().begin(), previous->sinks().end());
        sinks.push_back(watch);
        auto logger = std::make_shared<spdlog::logger>(previous->name(), sinks.begin(), sinks.end());
        logger->set_level(previous->level());
        spdlog::set_default_logger(std::move(logger));
        return watch;
    }();
    return *shared;
}

// Before main(): no other thread exists yet.
[[maybe_unused]] WatchSink& installed = sink();

} // namespace

LogWatch::LogWatch()
{
    sink().start();
}

LogWatch::~LogWatch()
{
    sink().stop();
}

bool LogWatch::seen(const std::string& text) const
{
    for (const auto& line : sink().lines()) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<std::string> LogWatch::lines() const
{
    return sink().lines();
}

void LogWatch::whenSeen(std::string text, std::function<void()> action)
{
    sink().whenSeen(std::move(text), std::move(action));
}

} // namespace qoru::vael::ui::testing
