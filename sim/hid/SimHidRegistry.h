// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimHidDevice.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qoru::sim {

class SimHidPeer;

/// The process-wide set of attached simulated HID devices behind the hidapi C functions of this
/// library. Tests and the simulated amplifier attach devices here; the code under test finds them
/// through hid_enumerate / hid_open as if they were on the USB bus.
///
/// Threads: every member may be called from any thread.
class SimHidRegistry {
public:
    static SimHidRegistry& instance();

    /// Attaches a device (appended: hid_enumerate and hid_open find devices in attach order).
    std::shared_ptr<SimHidDevice> attach(SimHidDeviceInfo info, std::shared_ptr<SimHidPeer> peer);
    /// Unplugs the device and removes it from the registry.
    void detach(const std::shared_ptr<SimHidDevice>& device);
    /// Unplugs and removes every device, and resets the library counters.
    void reset();

    /// Attached, not unplugged devices, in attach order.
    std::vector<std::shared_ptr<SimHidDevice>> devices() const;

    /// How often hid_init and hid_exit were called since the last reset.
    int initCalls() const;
    int exitCalls() const;

    // Used by the hidapi entry points.
    void noteInit();
    void noteExit();
    std::string makePath();

private:
    SimHidRegistry() = default;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<SimHidDevice>> devices_;
    int initCalls_ = 0;
    int exitCalls_ = 0;
    int nextPath_ = 0;
};

} // namespace qoru::sim
