// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FixedAudioDeviceNames.h"

namespace qoru::platform {

// Keeps a list of names under a mutex: setNames replaces the whole list and inputDeviceNames
// returns a copy, which later calls to setNames do not change.
FixedAudioDeviceNames::FixedAudioDeviceNames(std::vector<std::string> names)
    : current(std::move(names))
{
}

void FixedAudioDeviceNames::setNames(std::vector<std::string> names)
{
    const std::lock_guard lock(mutex);
    current = std::move(names);
}

std::vector<std::string> FixedAudioDeviceNames::inputDeviceNames() const
{
    const std::lock_guard lock(mutex);
    return current;
}

} // namespace qoru::platform
