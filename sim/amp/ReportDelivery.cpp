// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/ReportDelivery.h"

namespace qoru::sim {

ReportDelivery::ReportDelivery(bool paced)
    : paced_(paced)
    , thread_([this] { run(); })
{
}

ReportDelivery::~ReportDelivery()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void ReportDelivery::bind(std::weak_ptr<SimHidDevice> device)
{
    std::lock_guard lock(mutex_);
    device_ = std::move(device);
}

void ReportDelivery::deliver(
    std::vector<Report> reports, Clock::time_point due, std::function<void()> afterLast)
{
    std::unique_lock lock(mutex_);
    if (stopping_)
        return;
    if (reports.empty()) {
        if (afterLast)
            reports.emplace_back(); // an empty entry carries the action in queue order
        else
            return;
    }
    const bool direct = !paced_ && queue_.empty() && due <= Clock::now();
    for (std::size_t i = 0; i < reports.size(); ++i) {
        Entry entry { std::move(reports[i]), due, i + 1 == reports.size() ? afterLast : nullptr };
        if (direct)
            handOver(entry);
        else
            queue_.push_back(std::move(entry));
    }
    if (!direct)
        wake_.notify_all();
}

void ReportDelivery::clear()
{
    std::lock_guard lock(mutex_);
    queue_.clear();
}

bool ReportDelivery::idle() const
{
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

std::chrono::nanoseconds ReportDelivery::shortestGap() const
{
    std::lock_guard lock(mutex_);
    return shortestGap_;
}

ReportDelivery::FrameRecord ReportDelivery::frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

ReportDelivery::Clock::time_point ReportDelivery::frameAtOrAfter(Clock::time_point t)
{
    return std::chrono::ceil<std::chrono::milliseconds>(t);
}

// Called with the lock held, and keeps it: holding it across the device call keeps the chunks of two
// messages from interleaving. The device and the registry never call back into this object.
void ReportDelivery::handOver(Entry& entry, std::optional<Clock::time_point> frame)
{
    if (!entry.report.empty()) {
        const auto now = Clock::now();
        const auto at = frame.value_or(now);
        if (lastDelivery_)
            shortestGap_ = std::min(shortestGap_, std::chrono::nanoseconds(at - *lastDelivery_));
        lastDelivery_ = at;
        if (frame) {
            if (frames_.reports++ == 0)
                frames_.firstFrame = *frame;
            frames_.lastFrame = *frame;
            frames_.smallestLag = std::min(frames_.smallestLag, std::chrono::nanoseconds(now - *frame));
        }
        if (auto device = device_.lock())
            device->pushInputReport(entry.report);
    }
    if (entry.afterLast)
        entry.afterLast();
}

void ReportDelivery::run()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            continue;
        }
        auto due = queue_.front().due;
        // An empty entry only carries an action: it takes no frame.
        const bool takesFrame = paced_ && !queue_.front().report.empty();
        if (takesFrame)
            due = frameAtOrAfter(lastDelivery_ ? std::max(due, *lastDelivery_ + pacingInterval) : due);
        if (Clock::now() < due) {
            // Woken early by a new entry or the destructor: look again.
            wake_.wait_until(lock, due);
            continue;
        }
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        handOver(entry, takesFrame ? std::optional(due) : std::nullopt);
    }
}

} // namespace qoru::sim
