// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedUsb.h"

#include <algorithm>

namespace qoru::vael::ui::testing {

std::unique_ptr<platform::UsbEventSource> SimulatedUsb::makeSource()
{
    // Filled with the current device list before the source is handed out, so an observer that
    // enumerates at once already sees what is plugged in.
    auto pushed = std::make_shared<platform::PushedUsbEventSource>();
    pushed->setAttached(attached);
    // Must come before the move below, which leaves `pushed` null. The list keeps a weak_ptr, so
    // it does not keep the source alive; expired entries stay in it and are skipped.
    sources.push_back(pushed);
    return platform::PushedUsbEventSource::sharing(std::move(pushed));
}

sim::SimAmp::Plugged<sim::NormalModeAmp> SimulatedUsb::plug(
    sim::AmpModel model, sim::SimAmp::PlugOptions options, int reports)
{
    auto amp = sim::SimAmp::plug(model, std::move(options));
    added(idOf(amp.device), reports);
    return amp;
}

void SimulatedUsb::plugAgain(sim::SimAmp::Plugged<sim::NormalModeAmp>& amp)
{
    sim::SimAmp::plugAgain(amp);
    added(idOf(amp.device), 1);
}

sim::SimAmp::Plugged<sim::FirmwareUpdateAmp> SimulatedUsb::plugFirmwareUpdate(sim::AmpModel model)
{
    auto amp = sim::SimAmp::plugFirmwareUpdate(model);
    added(idOf(amp.device), 1);
    return amp;
}

void SimulatedUsb::report(const platform::UsbEvent& event)
{
    for (const auto& source : sources) {
        if (const auto live = source.lock())
            live->push(event);
    }
}

platform::UsbId SimulatedUsb::idOf(const std::shared_ptr<sim::SimHidDevice>& device)
{
    return { device->info().vendorId, device->info().productId };
}

void SimulatedUsb::added(platform::UsbId id, int reports)
{
    // The new list reaches the live sources before the first event, so an observer that enumerates
    // on arrival finds the device. With `reports` 0 only the lists change.
    attached.push_back(id);
    for (const auto& source : sources) {
        if (const auto live = source.lock())
            live->setAttached(attached);
    }
    for (int i = 0; i < reports; ++i)
        report({ platform::UsbEvent::Kind::added, id });
}

void SimulatedUsb::removed(platform::UsbId id, Removal removal)
{
    // Erases one entry only: with two amplifiers of the same ids attached, the other stays listed.
    // An id that is not listed changes nothing.
    if (const auto at = std::find(attached.begin(), attached.end(), id); at != attached.end())
        attached.erase(at);
    for (const auto& source : sources) {
        if (const auto live = source.lock())
            live->setAttached(attached);
    }
    if (removal != Removal::unreported)
        report({ platform::UsbEvent::Kind::removed, removal == Removal::named ? id : platform::UsbId {} });
}

} // namespace qoru::vael::ui::testing
