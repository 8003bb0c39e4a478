// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingHidPeer.h"

namespace qoru::sim {

// Acts as the far end of a simulated HID device, counting opens and closes, keeping a copy of each
// written report and letting an optional responder react. One mutex guards this state, and the
// getters return copies taken under it.
void RecordingHidPeer::setResponder(Responder responder)
{
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<std::vector<std::uint8_t>> RecordingHidPeer::written() const
{
    std::lock_guard lock(mutex_);
    return written_;
}

std::size_t RecordingHidPeer::writtenCount() const
{
    std::lock_guard lock(mutex_);
    return written_.size();
}

void RecordingHidPeer::clearWritten()
{
    std::lock_guard lock(mutex_);
    written_.clear();
}

// Returns at once when enough reports are already held. Reports removed by clearWritten() no
// longer count.
bool RecordingHidPeer::waitForWrites(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return wrote_.wait_for(lock, timeout, [&] { return written_.size() >= count; });
}

int RecordingHidPeer::opens() const
{
    std::lock_guard lock(mutex_);
    return opens_;
}

int RecordingHidPeer::closes() const
{
    std::lock_guard lock(mutex_);
    return closes_;
}

bool RecordingHidPeer::onOpen(SimHidDevice&)
{
    std::lock_guard lock(mutex_);
    ++opens_;
    return true;
}

int RecordingHidPeer::onWrite(SimHidDevice& device, std::span<const std::uint8_t> report)
{
    // The responder is copied under the lock but called after its release, so it can use this
    // peer's methods without deadlocking.
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        written_.emplace_back(report.begin(), report.end());
        responder = responder_;
    }
    wrote_.notify_all();
    if (responder)
        responder(device, report);
    return static_cast<int>(report.size());
}

void RecordingHidPeer::onClose(SimHidDevice&)
{
    std::lock_guard lock(mutex_);
    ++closes_;
}

} // namespace qoru::sim
