// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AudioDeviceNames.h"

namespace qoru::platform {

/// The capture devices of ALSA's sound cards, each named "<card name>, <device name>" as ALSA's tools
/// show them ("Talsen VX USB Audio Streaming, USB Audio" for a USB audio amplifier: the card name is
/// the USB product text). Only cards the kernel has are listed, no configured virtual devices. Any
/// thread may call; each call asks the system afresh.
class AlsaAudioDeviceNames final : public AudioDeviceNames {
public:
    std::vector<std::string> inputDeviceNames() const override;
};

} // namespace qoru::platform
