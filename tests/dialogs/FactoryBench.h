// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dialog factory on simulated amplifiers: the real connection manager and device state of
// AmpBench, the embedded assets and module layouts,
// the preset being edited and the bank list (the real signal chain and preset list models), and a
// factory reading all of them.
#include "AmpBench.h"
#include "app/DeviceListViewModel.h"
#include "app/PresetsViewModel.h"
#include "app/SignalChain.h"
#include "assets/ZELTExtensionManager.h"
#include "device_types/PresetNameVX.h"
#include "dialogs/factory/DialogFactory.h"

#include <memory>
#include <vector>

namespace qoru::vael::ui::testing {

class FactoryBench : public AmpBench {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Plugs `model`, builds the device state and waits until it is connected and synchronised.
    ::testing::AssertionResult connect(sim::AmpModel model);
    // The factory's view of the connected amplifier (null without one).
    std::shared_ptr<interface::VaelDeviceBase> device() const;

    static const ZELTExtensionManager& layouts();

    // The amplifier bank's slots the slot dialogs offer.
    PresetListViewModel& ampSlots() const { return devices->presetsForBank(PresetBank::Amp); }

    std::unique_ptr<SignalChain> signalChain;
    std::unique_ptr<PresetsViewModel> presets;
    std::unique_ptr<DeviceListViewModel> devices;
    std::unique_ptr<DialogFactory> factory;
    std::vector<sim::SimAmp::Plugged<sim::NormalModeAmp>> amps;

private:
    static std::unique_ptr<ZELTExtensionManager> layouts_;
};

} // namespace qoru::vael::ui::testing
