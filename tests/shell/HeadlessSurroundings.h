// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an editor App stands on in the shell's tests: simulated amplifiers, fixed audio device
// names, an in-memory keychain and no warning box.
#include "../app/SimulatedUsb.h"
#include "app/App.h"
#include "platform/AudioDeviceNames.h"
#include "platform/MemoryKeychainBackend.h"

#include <chrono>
#include <memory>
#include <string>

namespace qoru::vael::ui::testing {

// Both must outlive the App; a 1.5 s acknowledgement time-out, long enough that a loaded or
// sanitised run never times out by accident.
inline App::Surroundings headless_surroundings(SimulatedUsb& usb, platform::AudioDeviceNames& audio)
{
    App::Surroundings surroundings;
    surroundings.connection.ackTimeout = std::chrono::milliseconds(1500);
    surroundings.usbSources = [&usb] { return usb.makeSource(); };
    surroundings.account.keychain = std::make_shared<keychain::MemoryKeychainBackend>();
    surroundings.account.warningBox = [](const std::string&, const std::string&) {};
    surroundings.audioDevices = &audio;
    return surroundings;
}

} // namespace qoru::vael::ui::testing
