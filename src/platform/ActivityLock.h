// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace qoru::platform {

/// Keeps the system from throttling this process while an amplifier is connected, for as long as the
/// object lives. Linux does not throttle background processes, and an idle-sleep inhibitor is not
/// wanted here, so the lock takes nothing from the system: it logs at debug level "Prevent AppNap" when
/// made and "Allow AppNap" when destroyed, and counts the locks held. Any thread may make, destroy and
/// count locks.
class ActivityLock {
public:
    ActivityLock();
    ~ActivityLock();

    ActivityLock(const ActivityLock&) = delete;
    ActivityLock& operator=(const ActivityLock&) = delete;

    /// How many locks this process holds now.
    static std::size_t held();
};

} // namespace qoru::platform
