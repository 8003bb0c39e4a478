// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AudioDeviceNames.h"

#include <mutex>

namespace qoru::platform {

/// Audio input names set by hand, for tests of the checks that read them. Any thread may call.
class FixedAudioDeviceNames final : public AudioDeviceNames {
public:
    explicit FixedAudioDeviceNames(std::vector<std::string> names = {});

    void setNames(std::vector<std::string> names);
    std::vector<std::string> inputDeviceNames() const override;

private:
    mutable std::mutex mutex;
    std::vector<std::string> current;
};

} // namespace qoru::platform
