// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hid/SimHidDevice.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qoru::sim {

/// Hands the simulated amplifier's input reports to its HID device in order, each not before its due
/// time and, when paced, one per USB frame, as a full-speed host polls an interrupt endpoint: frames
/// start at every whole millisecond of the steady clock, and a report goes in the first frame at or
/// after its due time that follows the previous report's frame. The frames are a fixed grid, so a
/// delivery thread that wakes late does not push the later reports back: it hands over what the host
/// would have buffered meanwhile at once. A report due now while nothing waits and no pacing applies
/// goes to the device at once on the caller's thread; everything else goes through one delivery
/// thread that the object owns.
///
/// Threads: every member may be called from any thread. The destructor stops the thread; reports
/// still waiting are dropped.
class ReportDelivery {
public:
    using Clock = std::chrono::steady_clock;
    using Report = std::vector<std::uint8_t>;

    explicit ReportDelivery(bool paced);
    ~ReportDelivery();

    ReportDelivery(const ReportDelivery&) = delete;
    ReportDelivery& operator=(const ReportDelivery&) = delete;

    void bind(std::weak_ptr<SimHidDevice> device);

    /// Queues `reports` due at `due`; `afterLast`, when set, runs on the delivering thread once the
    /// last of them was handed over, with the delivery's lock held, so it must not call back into this
    /// object (the amplifier's unplug-in-the-middle fault uses it).
    void deliver(std::vector<Report> reports, Clock::time_point due, std::function<void()> afterLast = {});
    /// Drops every report that waits.
    void clear();
    /// True when nothing waits.
    bool idle() const;
    /// The shortest time between two consecutive deliveries so far (max() before the second one):
    /// between their frames when paced, between the hand-overs otherwise.
    std::chrono::nanoseconds shortestGap() const;

    /// What the paced deliveries so far did with their frames.
    struct FrameRecord {
        std::size_t reports = 0;
        Clock::time_point firstFrame;
        Clock::time_point lastFrame;
        /// The smallest time by which a hand-over followed the start of its frame (never negative
        /// unless a report went early); max() before the first.
        std::chrono::nanoseconds smallestLag = std::chrono::nanoseconds::max();
    };
    FrameRecord frames() const;

    static constexpr std::chrono::milliseconds pacingInterval { 1 };
    /// The start of the first frame at or after `t`.
    static Clock::time_point frameAtOrAfter(Clock::time_point t);

private:
    struct Entry {
        Report report;
        Clock::time_point due;
        std::function<void()> afterLast;
    };

    void run();
    void handOver(Entry& entry, std::optional<Clock::time_point> frame = std::nullopt);

    const bool paced_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> queue_;
    std::weak_ptr<SimHidDevice> device_;
    bool stopping_ = false;
    std::optional<Clock::time_point> lastDelivery_; ///< the frame of the last report when paced
    std::chrono::nanoseconds shortestGap_ = std::chrono::nanoseconds::max();
    FrameRecord frames_;
    std::thread thread_;
};

} // namespace qoru::sim
