// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amp/SimAmp.h"
#include "platform/PushedUsbEventSource.h"
#include "platform/UsbEvent.h"

#include <memory>
#include <vector>

namespace qoru::vael::ui::testing {

// The USB bus as the editor's observers see it, with simulated amplifiers on it: plugging an
// amplifier puts it into sim/hid (where the connection manager finds and opens it) and reports its
// arrival to every observer's event source, as udev reports it to every monitor; unplugging takes it
// off and reports the removal. Sources made after a plug list the amplifier among the attached
// devices. Message thread, like the observers.
class SimulatedUsb {
public:
    // An event source for one observer (UsbObserver's or DeviceState's seam).
    std::unique_ptr<platform::UsbEventSource> makeSource();

    // Plugs an amplifier in normal mode and reports its arrival `reports` times (one plug gives
    // several reports on a real system; 0 plugs it unnoticed until the next enumeration).
    sim::SimAmp::Plugged<sim::NormalModeAmp> plug(
        sim::AmpModel model, sim::SimAmp::PlugOptions options = {}, int reports = 1);
    // Puts the unplugged amplifier `amp` back with the state it had (a cable put back) and reports its
    // arrival once.
    void plugAgain(sim::SimAmp::Plugged<sim::NormalModeAmp>& amp);
    // Plugs an amplifier in firmware-update mode and reports it once.
    sim::SimAmp::Plugged<sim::FirmwareUpdateAmp> plugFirmwareUpdate(sim::AmpModel model);

    // How a removal is reported: with the device's ids, with {0, 0} (as the system reports a device it
    // no longer names), or not at all.
    enum class Removal { named, unnamed, unreported };

    // Takes the amplifier off the bus and reports the removal.
    template <class Peer> void unplug(const sim::SimAmp::Plugged<Peer>& amp, Removal removal = Removal::named)
    {
        amp.unplug();
        removed(idOf(amp.device), removal);
    }

    // Pushes an event to every source, as if the system reported it.
    void report(const platform::UsbEvent& event);

    static platform::UsbId idOf(const std::shared_ptr<sim::SimHidDevice>& device);

private:
    void added(platform::UsbId id, int reports);
    void removed(platform::UsbId id, Removal removal);

    std::vector<std::weak_ptr<platform::PushedUsbEventSource>> sources;
    std::vector<platform::UsbId> attached;
};

} // namespace qoru::vael::ui::testing
