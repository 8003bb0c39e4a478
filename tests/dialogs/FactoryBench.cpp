// SPDX-License-Identifier: GPL-3.0-or-later
#include "FactoryBench.h"

#include "DialogTestSupport.h"
#include "MessageLoop.h"

namespace qoru::vael::ui::testing {

// Module layouts are built once per suite and shared by its tests, while SetUp gives every test
// its own models and factory. They are created in order of dependency, since each constructor is
// handed the objects before it.
std::unique_ptr<ZELTExtensionManager> FactoryBench::layouts_;

void FactoryBench::SetUpTestSuite()
{
    layouts_ = std::make_unique<ZELTExtensionManager>(
        dialog_resources(), [] { return interface::Device::BrantorVX; });
}

void FactoryBench::TearDownTestSuite()
{
    layouts_.reset();
}

const ZELTExtensionManager& FactoryBench::layouts()
{
    return *layouts_;
}

void FactoryBench::SetUp()
{
    AmpBench::SetUp();
    start();
    signalChain = std::make_unique<SignalChain>(*manager, *deviceState);
    presets = std::make_unique<PresetsViewModel>(*manager);
    devices = std::make_unique<DeviceListViewModel>(
        *manager, *deviceState, *signalChain, *presets, dialog_resources());
    DialogFactory::Sources sources { dialog_resources() };
    sources.deviceState = deviceState.get();
    sources.site = "https://www.vael.invalid";
    // Asks again at each call, so the factory sees an amplifier connected after SetUp. The
    // pointers around it are borrowed from the fixture.
    sources.currentDevice = [this] { return device(); };
    sources.signalChain = signalChain.get();
    sources.devices = devices.get();
    sources.layouts = layouts_.get();
    factory = std::make_unique<DialogFactory>(std::move(sources));
}

void FactoryBench::TearDown()
{
    // Releases in reverse order of creation: the factory goes before the models it points to, and
    // the simulated amplifiers are unplugged once those are gone.
    factory.reset();
    devices.reset();
    presets.reset();
    signalChain.reset();
    amps.clear();
    AmpBench::TearDown();
}

::testing::AssertionResult FactoryBench::connect(sim::AmpModel model)
{
    amps.push_back(plug(model));
    if (const auto synchronised = waitSynchronised(model); !synchronised)
        return synchronised;
    // The preset shown and the slot list arrive after the synchronisation.
    if (pump_until([&] {
            // An occupied list is not enough: the current slot stays negative until the
            // amplifier's selection is known.
            return signalChain->presetName.value() != nullptr && !ampSlots().items().empty()
                && ampSlots().currentSlot() >= 0;
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no preset shown";
}

std::shared_ptr<interface::VaelDeviceBase> FactoryBench::device() const
{
    // The manager always holds a facade; it is an amplifier only while connected.
    return manager->isConnected() ? manager->currentVaelDevice().lock() : nullptr;
}

} // namespace qoru::vael::ui::testing
