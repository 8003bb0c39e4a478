// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/SimAmp.h"

#include "hid/SimHidRegistry.h"
#include "link/MakerVendorId.h"

#include <atomic>

namespace qoru::sim {

// Creates simulated amplifiers and attaches them to the HID registry as devices. Each plug call
// builds an identity here, applies a product string override if one is given, and returns the
// amplifier with its device; replugging and detaching then work on that pair.
SimHidDeviceInfo SimAmp::deviceInfo(AmpModel model, bool updateMode)
{
    // Shared by both modes and atomic, so concurrent calls still get distinct serials: SIM1, then
    // SIM2.
    static std::atomic<unsigned> nextSerial { 1 };
    const AmpIdentity& identity = AmpIdentity::of(model);
    SimHidDeviceInfo info;
    info.vendorId = maker_vendor_id();
    info.productId = updateMode ? identity.updateProductId : identity.normalProductId;
    info.productString
        = std::wstring(updateMode ? identity.updateProductString : identity.normalProductString);
    info.manufacturerString = L"Talsen";
    info.serialNumber = L"SIM" + std::to_wstring(nextSerial++);
    return info;
}

SimAmp::Plugged<NormalModeAmp> SimAmp::plug(AmpModel model, PlugOptions options)
{
    SimHidDeviceInfo info = deviceInfo(model, false);
    if (!options.productString.empty())
        info.productString = options.productString;
    auto amp = std::make_shared<NormalModeAmp>(model, std::move(options.amp));
    auto device = SimHidRegistry::instance().attach(std::move(info), amp);
    // Binding has to follow attach, which creates the device from the amplifier; answers need it
    // to leave through.
    amp->bind(device);
    return { std::move(amp), std::move(device) };
}

void SimAmp::plugAgain(Plugged<NormalModeAmp>& plugged)
{
    // Reusing the old device's info keeps its serial number and any product string override, and
    // the same amplifier object keeps its state.
    auto device = SimHidRegistry::instance().attach(plugged.device->info(), plugged.amp);
    // Without this, answers would still be aimed at the previous device.
    plugged.amp->bind(device);
    plugged.device = std::move(device);
}

SimAmp::Plugged<FirmwareUpdateAmp> SimAmp::plugFirmwareUpdate(AmpModel model, PlugOptions options)
{
    SimHidDeviceInfo info = deviceInfo(model, true);
    if (!options.productString.empty())
        info.productString = options.productString;
    auto amp = std::make_shared<FirmwareUpdateAmp>(model);
    auto device = SimHidRegistry::instance().attach(std::move(info), amp);
    return { std::move(amp), std::move(device) };
}

void SimAmp::detach(const std::shared_ptr<SimHidDevice>& device)
{
    SimHidRegistry::instance().detach(device);
}

} // namespace qoru::sim
