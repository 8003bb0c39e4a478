// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundDeviceMonitor.h"

#include <stdexcept>

namespace qoru::platform {

// Turns a burst of udev "sound" events into one handler call; an empty handler is refused at
// construction, so dispatch can call it unchecked.
SoundDeviceMonitor::SoundDeviceMonitor(std::function<void()> onChanged)
    : changed(std::move(onChanged))
    , monitor({ { "sound", std::nullopt } }, "a change of the audio devices")
{
    if (!changed) {
        throw std::invalid_argument("SoundDeviceMonitor needs a handler");
    }
}

void SoundDeviceMonitor::dispatch()
{
    bool seen = false;
    // Empties the queue first, so fd() stops being readable.
    monitor.receive([&](udev_device*) { seen = true; });
    if (seen) {
        changed();
    }
}

} // namespace qoru::platform
