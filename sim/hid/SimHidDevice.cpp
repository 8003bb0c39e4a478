// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimHidDevice.h"

#include "SimHidPeer.h"

#include <algorithm>
#include <cstring>

namespace qoru::sim {

// Keeps one device's input queue, unplug flag, injected failures and counters under a single
// mutex. Opens, writes and reads decide from that state under the lock and call the peer only
// after releasing it, so a peer can answer a write by calling pushInputReport from its callback.
// Reports pass through the queue to read, which sleeps on inputArrived_ until a report or an
// unplug wakes it. An unplugged device fails before injected failures are considered, and those
// come before normal service.
SimHidDevice::SimHidDevice(SimHidDeviceInfo info, std::shared_ptr<SimHidPeer> peer)
    : info_(std::move(info))
    , peer_(std::move(peer))
{
}

void SimHidDevice::pushInputReport(std::span<const std::uint8_t> report)
{
    {
        std::lock_guard lock(mutex_);
        input_.emplace_back(report.begin(), report.end());
    }
    inputArrived_.notify_all();
}

std::size_t SimHidDevice::pendingInputReports() const
{
    std::lock_guard lock(mutex_);
    return input_.size();
}

void SimHidDevice::clearInputReports()
{
    std::lock_guard lock(mutex_);
    input_.clear();
}

void SimHidDevice::unplug()
{
    {
        std::lock_guard lock(mutex_);
        unplugged_ = true;
    }
    // Every blocked reader has to return -1, so all of them are woken.
    inputArrived_.notify_all();
}

bool SimHidDevice::isUnplugged() const
{
    std::lock_guard lock(mutex_);
    return unplugged_;
}

void SimHidDevice::refuseOpens(bool refuse)
{
    std::lock_guard lock(mutex_);
    refuseOpens_ = refuse;
}

// Replaces what is left of an earlier request instead of adding to it; a count of 0 cancels it.
void SimHidDevice::failNextWrites(int count, int result)
{
    std::lock_guard lock(mutex_);
    failWrites_ = count;
    failWriteResult_ = result;
}

void SimHidDevice::failNextReads(int count)
{
    std::lock_guard lock(mutex_);
    failReads_ = count;
}

int SimHidDevice::openHandles() const
{
    std::lock_guard lock(mutex_);
    return openHandles_;
}

std::uint64_t SimHidDevice::writeCount() const
{
    std::lock_guard lock(mutex_);
    return writes_;
}

std::uint64_t SimHidDevice::readCount() const
{
    std::lock_guard lock(mutex_);
    return reads_;
}

std::chrono::nanoseconds SimHidDevice::lastReadWait() const
{
    std::lock_guard lock(mutex_);
    return lastReadWait_;
}

std::chrono::nanoseconds SimHidDevice::longestOverstay() const
{
    std::lock_guard lock(mutex_);
    return longestOverstay_;
}

bool SimHidDevice::open()
{
    {
        std::lock_guard lock(mutex_);
        if (unplugged_ || refuseOpens_)
            return false;
    }
    // The lock is free during this call, and the handle is counted only once the peer has agreed,
    // so a refused open needs no matching close.
    if (peer_ && !peer_->onOpen(*this))
        return false;
    std::lock_guard lock(mutex_);
    ++openHandles_;
    return true;
}

void SimHidDevice::close()
{
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        // Only the step from 1 to 0 sets last: with two handles open, the first close leaves 1 and
        // the peer hears nothing. A close at 0 changes nothing.
        if (openHandles_ > 0)
            last = --openHandles_ == 0;
    }
    if (last && peer_)
        peer_->onClose(*this);
}

int SimHidDevice::write(const std::uint8_t* data, std::size_t length)
{
    {
        std::lock_guard lock(mutex_);
        // Counted before the checks, so failed writes are included.
        ++writes_;
        if (unplugged_)
            return -1;
        // After failNextWrites(2, 5), two writes return 5 and the third reaches the peer.
        if (failWrites_ > 0) {
            --failWrites_;
            return failWriteResult_;
        }
    }
    if (!peer_)
        return static_cast<int>(length);
    return peer_->onWrite(*this, std::span<const std::uint8_t>(data, length));
}

int SimHidDevice::read(std::uint8_t* data, std::size_t length, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int result = 0;
    std::chrono::nanoseconds waited { 0 };
    {
        std::unique_lock lock(mutex_);
        ++reads_;
        // Tested before sleeping as well, so a report already queued is returned at once. A
        // time-out of 0 skips both waits and goes straight to the checks below.
        const auto ready = [this] { return unplugged_ || failReads_ > 0 || !input_.empty(); };
        if (timeoutMs < 0)
            inputArrived_.wait(lock, ready);
        else if (timeoutMs > 0)
            // wait_until against a deadline never sleeps past it, whatever the spurious wake-ups.
            inputArrived_.wait_until(lock, start + std::chrono::milliseconds(timeoutMs), ready);

        if (unplugged_) {
            result = -1;
        } else if (failReads_ > 0) {
            --failReads_;
            result = -1;
        } else if (!input_.empty()) {
            const auto& report = input_.front();
            // A read takes one whole report from the queue: with a 64-byte report and length 16,
            // 16 bytes are copied and the other 48 are dropped.
            const std::size_t n = std::min(length, report.size());
            // An empty report has no storage: memcpy from its null data is undefined even for 0 bytes.
            if (n > 0)
                std::memcpy(data, report.data(), n);
            // Ends the life of the report referred to above, so it has to follow the copy.
            input_.pop_front();
            result = static_cast<int>(n);
        }
        waited = Clock::now() - start;
        lastReadWait_ = waited;
        if (timeoutMs >= 0) {
            // Negative when the read ended early: 30 ms against a time-out of 100 gives -70 and
            // the maximum stays, while 103 ms gives 3. A read without a time-out has nothing to
            // exceed.
            const auto overstay = waited - std::chrono::milliseconds(timeoutMs);
            longestOverstay_ = std::max(longestOverstay_, std::chrono::nanoseconds(overstay));
        }
    }
    if (peer_)
        peer_->onRead(*this, waited, result);
    return result;
}

} // namespace qoru::sim
