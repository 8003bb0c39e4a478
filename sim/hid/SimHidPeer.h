// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace qoru::sim {

class SimHidDevice;

/// What a simulated HID device does when the code under test talks to it through the hidapi C
/// functions. A peer (the simulated amplifier, or a scripted test peer) implements it and is plugged
/// into SimHidRegistry together with the device's identity.
///
/// Threads: every callback runs on the thread that made the hidapi call, without any lock of the
/// stand-in held, so a callback may queue input reports on the device it is given.
class SimHidPeer {
public:
    virtual ~SimHidPeer() = default;

    /// hid_open / hid_open_path reached this device. Return false to refuse the open (hid_open then
    /// returns NULL).
    virtual bool onOpen(SimHidDevice& device)
    {
        (void)device;
        return true;
    }

    /// One output report, exactly as passed to hid_write (report id first). The result is what
    /// hid_write returns: normally report.size(), -1 for a failed write, anything else for a short one.
    virtual int onWrite(SimHidDevice& device, std::span<const std::uint8_t> report) = 0;

    /// A read finished after waiting `waited` (real time, never longer than its time-out) with
    /// `result` (bytes read, 0 on time-out, -1 on error).
    virtual void onRead(SimHidDevice& device, std::chrono::nanoseconds waited, int result)
    {
        (void)device;
        (void)waited;
        (void)result;
    }

    /// The last handle of this device was closed.
    virtual void onClose(SimHidDevice& device) { (void)device; }
};

} // namespace qoru::sim
