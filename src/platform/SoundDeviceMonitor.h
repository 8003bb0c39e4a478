// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/UdevMonitor.h"

#include <functional>

namespace qoru::platform {

/// Tells when the list of audio devices may have changed: udev's events of the "sound" subsystem (a
/// card, its control or one of its devices added, removed or changed). Without udev one warning is
/// logged, fd() is -1 and nothing is reported.
///
/// Threads: not thread-safe. Create it, watch fd() and call `dispatch` on one thread (the message
/// thread): `juce::LinuxEventLoop::registerFdCallback(monitor.fd(), [&](int) { monitor.dispatch(); })`
/// when fd() is not -1, unregistered before the monitor is destroyed.
class SoundDeviceMonitor {
public:
    explicit SoundDeviceMonitor(std::function<void()> changed);

    /// Readable while events wait for `dispatch`; -1 when there is no udev monitor.
    int fd() const { return monitor.fd(); }

    /// Reads every waiting event and calls `changed` once when there was at least one (a card comes
    /// with several events at once); returns at once when there is none. `changed` runs inside this
    /// call and must not destroy the monitor.
    void dispatch();

private:
    std::function<void()> changed;
    UdevMonitor monitor;
};

} // namespace qoru::platform
