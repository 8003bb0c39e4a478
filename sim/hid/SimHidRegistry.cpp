// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimHidRegistry.h"

#include <algorithm>

namespace qoru::sim {

// Holds the attached devices and the init and exit counts for the whole process under one mutex.
// Devices enter through attach, are handed out as a snapshot of shared pointers by devices, and
// leave through detach or reset, which unplug them while open handles keep their own references.
SimHidRegistry& SimHidRegistry::instance()
{
    // Never destroyed: handles may still be closed by static destructors at exit.
    static SimHidRegistry* const registry = new SimHidRegistry();
    return *registry;
}

std::shared_ptr<SimHidDevice> SimHidRegistry::attach(SimHidDeviceInfo info, std::shared_ptr<SimHidPeer> peer)
{
    // Must come before the lock below: makePath takes the same mutex, which is not recursive.
    if (info.path.empty())
        info.path = makePath();
    auto device = std::make_shared<SimHidDevice>(std::move(info), std::move(peer));
    std::lock_guard lock(mutex_);
    devices_.push_back(device);
    return device;
}

void SimHidRegistry::detach(const std::shared_ptr<SimHidDevice>& device)
{
    if (!device)
        return;
    // Wakes blocked readers and fails later calls even where handles outlive the registry's
    // reference.
    device->unplug();
    std::lock_guard lock(mutex_);
    std::erase(devices_, device);
}

void SimHidRegistry::reset()
{
    std::vector<std::shared_ptr<SimHidDevice>> old;
    {
        std::lock_guard lock(mutex_);
        // Empties the list in one step under the lock; the devices are then unplugged without it.
        // nextPath_ is left alone, so generated paths do not repeat after a reset.
        old.swap(devices_);
        initCalls_ = 0;
        exitCalls_ = 0;
    }
    for (auto& device : old)
        device->unplug();
}

std::vector<std::shared_ptr<SimHidDevice>> SimHidRegistry::devices() const
{
    std::vector<std::shared_ptr<SimHidDevice>> attached;
    std::lock_guard lock(mutex_);
    // The filter is needed because unplug can be called on a device directly, which leaves it in
    // devices_.
    for (const auto& device : devices_)
        if (!device->isUnplugged())
            attached.push_back(device);
    return attached;
}

int SimHidRegistry::initCalls() const
{
    std::lock_guard lock(mutex_);
    return initCalls_;
}

int SimHidRegistry::exitCalls() const
{
    std::lock_guard lock(mutex_);
    return exitCalls_;
}

void SimHidRegistry::noteInit()
{
    std::lock_guard lock(mutex_);
    ++initCalls_;
}

void SimHidRegistry::noteExit()
{
    std::lock_guard lock(mutex_);
    ++exitCalls_;
}

std::string SimHidRegistry::makePath()
{
    std::lock_guard lock(mutex_);
    return "sim-hid-" + std::to_string(nextPath_++);
}

} // namespace qoru::sim
