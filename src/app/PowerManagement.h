// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"

#include <memory>

namespace qoru::vael::ui {

class DeviceState;

// Reports that the computer woke from sleep, so that the connected amplifier can be synchronised
// again, and holds an activity lock (platform/ActivityLock.h) exactly while an amplifier is
// connected, so that its command and receive threads keep their timing in the background.
//
// Wakes come from systemd-logind's PrepareForSleep(false) on the system bus, watched on the message
// thread; without a system bus (containers, CI) one warning is logged and no wake is reported. On
// Linux the activity lock takes nothing from the system (nothing throttles a background process,
// and an idle-sleep inhibitor is not wanted); it keeps its log lines and its count.
//
// Threads: message thread only. `resumed` is emitted there once per wake, from a message of its
// own, so a slot may destroy this object; nothing is emitted after destruction.
class PowerManagement {
public:
    explicit PowerManagement(DeviceState& deviceState);
    ~PowerManagement();

    PowerManagement(const PowerManagement&) = delete;
    PowerManagement& operator=(const PowerManagement&) = delete;

    Signal<void()> resumed;

private:
    struct impl;

    DeviceState& deviceState_;
    std::unique_ptr<impl> pimpl;
    ScopedConnection followConnected_;
};

} // namespace qoru::vael::ui
