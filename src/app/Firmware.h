// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "app/Unsubscribe.h"
#include "assets/ResourceTable.h"
#include "cloud/VaelFirmware.h"
#include "device_types/Device.h"
#include "device_types/DeviceInfo.h"
#include "device_types/DeviceSpecificModel.h"
#include "device_types/FirmwareCompatibility.h"
#include "toolkit/property/Property.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/signal/Signal.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace qoru::platform {
class AudioDeviceNames;
}

namespace qoru::vael::interface {
class VaelDeviceConnectionManager;
}

namespace qoru::vael::ui {

class DeviceState;
class TalsenConnect;

// Which firmware prompt the user gets, and the firmware image for an update.
//
// Situations and the signal each raises (the root component opens the dialog named):
//   - a supported amplifier whose firmware is older than its model's minimum, reported by the
//     facade's firmware check or seen only as a USB audio device named "Talsen VX USB Audio
//     Streaming": `compatible` becomes firmwareTooOld, `firmwareIsOld` (the update instructions);
//   - a supported amplifier whose firmware is newer than this editor supports: `compatible` becomes
//     appTooOld, `appIsOld` (the editor is too old);
//   - an amplifier of an older series, seen only as a USB audio device: `ampUnsupported` with its
//     family (brantor-pw, dravik, or unknown);
//   - amplifiers in firmware-update mode: one, `confirmUpdateFirmware` (whose Yes runs the "Update
//     Firmware" command); several, `tooManyFirmwareDevices` (keep only one attached).
// The "Update Firmware" command takes the image from binary(). This build may carry no image for the
// amplifier's model (none is shipped; a build can embed them): binary() is then empty and
// `bundledImageMissing` carries the text to show, which points to the firmware-file update.
//
// Audio devices: the input names come from `AudioDeviceNames`; a change of the system's audio devices
// (udev's "sound" events, followed while the listeners are set up) calls audioDeviceListChanged(),
// which runs checkForOldDevices() 500 ms later, each change its own check.
//
// Threads: the message thread, except the SetupSubscriptions report (the connecting thread, where it
// only subscribes to the new facade) and the facade's compatibility reports (the device model's
// thread, which only post). Prompts found by checkForOldDevices() are posted and reach the listeners
// after the call; checkForFirmwareDevices() emits at once. Destruction stops the listening, ends the
// subscriptions, drops the posted prompts and cancels the checks not yet run.
class Firmware : public juce::AudioIODeviceType::Listener {
public:
    enum class Compatible {
        ok = 0, // compatible, or nothing known yet
        appTooOld = 1, // the amplifier's firmware is newer than this editor supports
        firmwareTooOld = 2, // the amplifier's firmware is older than its model's minimum
    };

    // How long after a change of the audio devices they are looked at.
    static constexpr int audioCheckDelayMs = 500;

    // The editor's: the audio input names come from the system (ALSA), the images from the
    // program's embedded resources.
    Firmware(std::string version, DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager,
        TalsenConnect& account);
    // `audioDevices` gives the audio input names and must outlive this object; `images` is where
    // the firmware images are looked up by name.
    Firmware(std::string version, DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager,
        TalsenConnect& account, platform::AudioDeviceNames& audioDevices,
        ResourceTable images = ResourceTable::embedded());
    ~Firmware() override;

    Firmware(const Firmware&) = delete;
    Firmware& operator=(const Firmware&) = delete;

    Signal<void()> firmwareIsOld;
    Signal<void()> appIsOld;
    // An amplifier of an older series is attached: BrantorPW, Dravik or Unrecognized.
    Signal<void(interface::Device)> ampUnsupported;
    // Firmware compatibility of the amplifier; not reset by a disconnection.
    Property<Compatible> compatible { Compatible::ok };
    Signal<void()> confirmUpdateFirmware;
    Signal<void()> tooManyFirmwareDevices;
    // binary() found the one amplifier in update mode but this build carries no image for its model:
    // the text to show the user.
    Signal<void(std::string)> bundledImageMissing;

    // Looks at the audio input names. True when an amplifier seen only as an audio device was found
    // (and no amplifier is attached over HID, in normal or update mode) and its prompt was posted.
    bool checkForOldDevices();
    // True when amplifiers are in firmware-update mode; emits confirmUpdateFirmware (one) or
    // tooManyFirmwareDevices (several) at once.
    bool checkForFirmwareDevices();
    // The image for the one amplifier in firmware-update mode; empty when there is not exactly one,
    // or when this build carries no image for its model (see bundledImageMissing).
    std::span<const std::uint8_t> binary();
    // True when exactly one amplifier is in firmware-update mode (enumerated afresh); `info`, when
    // not null, receives the last one counted.
    bool isDeviceAvailable(interface::DeviceInfo* info);
    // Follows the firmware check of the manager's current facade. Any thread (the connecting one).
    void subscribeToFirmwareVersion();
    // A change of the system's audio devices. Message thread.
    void audioDeviceListChanged() override;
    void setupAudioIOListeners();
    void removeAudioIOListeners();

    // The name of the embedded image for a model in firmware-update mode; null for any other model.
    static const char* imageName(interface::DeviceSpecificModel model);

private:
    class SoundWatch;

    Firmware(std::string version, DeviceState& deviceState, interface::VaelDeviceConnectionManager& manager,
        TalsenConnect& account, std::unique_ptr<platform::AudioDeviceNames> ownedAudioDevices,
        platform::AudioDeviceNames* audioDevices, ResourceTable images);

    void onCompatibility(interface::FirmwareCompatibility reported);

    const std::string version_;
    DeviceState& deviceState_;
    interface::VaelDeviceConnectionManager& manager_;
    // Null when the names come from the caller.
    const std::unique_ptr<platform::AudioDeviceNames> ownedAudioDevices_;
    platform::AudioDeviceNames& audioDevices_;
    const ResourceTable images_;

    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    FacadeSubscriptions facadeSubscriptions_ { this };
    Unsubscribe unsubscriber_;
    ScopedConnection firmwareDevicesConnection_;
    connect::vael::VaelFirmware catalogue_;
    std::unique_ptr<SoundWatch> soundMonitor_;
};

} // namespace qoru::vael::ui
