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

// Called with the lock held, and keeps it: holding it across the device call keeps the chunks of two
// messages from interleaving. The device and the registry never call back into this object.
void ReportDelivery::handOver(Entry& entry)
{
    if (!entry.report.empty()) {
        const auto now = Clock::now();
        if (lastDelivery_)
            shortestGap_ = std::min(shortestGap_, std::chrono::nanoseconds(now - *lastDelivery_));
        lastDelivery_ = now;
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
        if (paced_ && lastDelivery_)
            due = std::max(due, *lastDelivery_ + pacingInterval);
        if (Clock::now() < due) {
            // Woken early by a new entry or the destructor: look again.
            wake_.wait_until(lock, due);
            continue;
        }
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        handOver(entry);
    }
}

} // namespace qoru::sim
