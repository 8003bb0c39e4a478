// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimHidPeer.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace qoru::sim {

/// A scripted peer: it keeps every report written to it, answers each write with the full length
/// and, when a responder is set, lets it queue input reports in reply. Enough to test a link without
/// the simulated amplifier.
class RecordingHidPeer : public SimHidPeer {
public:
    using Responder = std::function<void(SimHidDevice&, std::span<const std::uint8_t> report)>;

    void setResponder(Responder responder);

    /// Copies of the reports written so far, oldest first.
    std::vector<std::vector<std::uint8_t>> written() const;
    std::size_t writtenCount() const;
    void clearWritten();
    /// Waits (at most `timeout`) until at least `count` reports were written; true when they were.
    bool waitForWrites(std::size_t count, std::chrono::milliseconds timeout) const;

    int opens() const;
    int closes() const;

    bool onOpen(SimHidDevice& device) override;
    int onWrite(SimHidDevice& device, std::span<const std::uint8_t> report) override;
    void onClose(SimHidDevice& device) override;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable wrote_;
    std::vector<std::vector<std::uint8_t>> written_;
    Responder responder_;
    int opens_ = 0;
    int closes_ = 0;
};

} // namespace qoru::sim
