// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace qoru::sim {

class SimHidPeer;

/// Identity of a simulated HID device, as hid_enumerate lists it.
struct SimHidDeviceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::wstring productString;
    std::wstring manufacturerString;
    std::wstring serialNumber;
    std::string path; ///< unique within the registry; the registry makes one when empty
    int interfaceNumber = 0;
};

/// One attached simulated device: its identity, its peer, the queue of input reports waiting to be
/// read, and failure injection. Created by SimHidRegistry::attach; shared by the registry and every
/// open handle, so a handle stays valid (and fails every call) after the device is unplugged.
///
/// Threads: every member may be called from any thread.
class SimHidDevice {
public:
    SimHidDevice(SimHidDeviceInfo info, std::shared_ptr<SimHidPeer> peer);

    const SimHidDeviceInfo& info() const { return info_; }

    /// Queues one input report (the bytes a later hid_read returns, cut to the reader's buffer) and
    /// wakes a waiting reader.
    void pushInputReport(std::span<const std::uint8_t> report);
    std::size_t pendingInputReports() const;
    void clearInputReports();

    /// Unplugs the device: it leaves the enumeration, opens fail, and every read and write on a
    /// handle still open returns -1. A reader waiting at that moment returns -1 at once.
    void unplug();
    bool isUnplugged() const;

    /// Failure injection. refuseOpens: hid_open returns NULL while set. failNextWrites: the next
    /// `count` writes return `result` (-1, or a short count) without reaching the peer.
    /// failNextReads: the next `count` reads return -1 at once.
    void refuseOpens(bool refuse);
    void failNextWrites(int count, int result = -1);
    void failNextReads(int count);

    /// Observation for tests and pacing peers.
    int openHandles() const;
    std::uint64_t writeCount() const;
    std::uint64_t readCount() const;
    std::chrono::nanoseconds lastReadWait() const;
    /// The longest that any one read waited beyond its own time-out (0 when none overstayed).
    std::chrono::nanoseconds longestOverstay() const;

    // The hidapi entry points call these; not meant for tests.
    bool open();
    void close();
    int write(const std::uint8_t* data, std::size_t length);
    int read(std::uint8_t* data, std::size_t length, int timeoutMs);

private:
    const SimHidDeviceInfo info_;
    const std::shared_ptr<SimHidPeer> peer_;

    mutable std::mutex mutex_;
    std::condition_variable inputArrived_;
    std::deque<std::vector<std::uint8_t>> input_;
    bool unplugged_ = false;
    bool refuseOpens_ = false;
    int failWrites_ = 0;
    int failWriteResult_ = -1;
    int failReads_ = 0;
    int openHandles_ = 0;
    std::uint64_t writes_ = 0;
    std::uint64_t reads_ = 0;
    std::chrono::nanoseconds lastReadWait_ { 0 };
    std::chrono::nanoseconds longestOverstay_ { 0 };
};

} // namespace qoru::sim
