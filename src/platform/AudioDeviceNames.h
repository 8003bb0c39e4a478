// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace qoru::platform {

/// The names of the audio input (capture) devices attached now: what the firmware checks search for
/// amplifiers that show up only as USB audio devices. `AlsaAudioDeviceNames` asks the system;
/// `FixedAudioDeviceNames` answers what a test set. Changes of the list are noticed by
/// `SoundDeviceMonitor`.
class AudioDeviceNames {
public:
    virtual ~AudioDeviceNames() = default;

    /// One name per capture device, in the system's order; empty when there is none or the system
    /// cannot be asked (that is logged).
    virtual std::vector<std::string> inputDeviceNames() const = 0;
};

} // namespace qoru::platform
