// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/AmpModel.h"
#include "amp/FirmwareUpdateAmp.h"
#include "amp/NormalModeAmp.h"
#include "hid/SimHidDevice.h"

#include <memory>
#include <string>

namespace qoru::sim {

/// Plugs simulated amplifiers into SimHidRegistry, where the code under test finds them through
/// the hidapi functions. Every device carries the maker's vendor id (the same setting the product
/// reads) and is listed after the devices attached before it. Unplug one with
/// Plugged::unplug(); SimHidRegistry::reset() unplugs all. Any thread.
class SimAmp {
public:
    struct PlugOptions {
        /// Product string to report; empty for the model's own.
        std::wstring productString;
        /// How a normal-mode amplifier starts (firmware version, presets, pacing); plug() only.
        NormalModeAmp::Options amp;
    };

    /// The HID identity of `model` in normal or firmware-update mode, with a serial number unique
    /// in the process.
    static SimHidDeviceInfo deviceInfo(AmpModel model, bool updateMode);

    /// A plugged amplifier: its behaviour (`amp`) and its HID device (`device`, for the stand-in's
    /// own failure knobs such as refuseOpens). Both stay valid after the device is unplugged.
    template <class Peer> struct Plugged {
        std::shared_ptr<Peer> amp;
        std::shared_ptr<SimHidDevice> device;

        /// Takes the device off the bus: it leaves the enumeration and open handles fail.
        void unplug() const;
    };

    /// An amplifier of `model` in normal mode, attached until unplugged or the registry is reset.
    /// Several may be plugged at once; each is its own device.
    static Plugged<NormalModeAmp> plug(AmpModel model, PlugOptions options = {});

    /// The unplugged amplifier `plugged` on the bus again, with the state it had and the same HID
    /// identity (a cable put back): `plugged.device` becomes its new device.
    static void plugAgain(Plugged<NormalModeAmp>& plugged);

    /// An amplifier of `model` in firmware-update mode, attached until unplugged or the registry is
    /// reset.
    static Plugged<FirmwareUpdateAmp> plugFirmwareUpdate(AmpModel model, PlugOptions options = {});

private:
    static void detach(const std::shared_ptr<SimHidDevice>& device);
};

template <class Peer> void SimAmp::Plugged<Peer>::unplug() const
{
    detach(device);
}

} // namespace qoru::sim
