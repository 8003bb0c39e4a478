// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dialog factory on simulated amplifiers: the real connection manager and device state of
// AmpBench, the embedded assets and module layouts, an amplifier bank of named and empty slots,
// the preset being edited (the real signal chain model), and a factory reading all of them.
#include "AmpBench.h"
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

    // 60 slots: 00 "Clean Lead", 01 "Crunch", the rest empty.
    std::vector<std::shared_ptr<PresetListItemObject>> slots;
    interface::AmpIndex currentSlot = 1;
    std::unique_ptr<SignalChain> signalChain;
    std::unique_ptr<DialogFactory> factory;
    std::vector<sim::SimAmp::Plugged<sim::NormalModeAmp>> amps;

private:
    static std::unique_ptr<ZELTExtensionManager> layouts_;
};

} // namespace qoru::vael::ui::testing
