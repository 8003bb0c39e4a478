// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application state the bars are built from, on the real connection manager with simulated
// amplifiers: device state, signal chain, presets cache and bank list (whose rows are the views'
// own rows), the navigation state and the program's own assets.
#include "app/AmpBench.h"
#include "app/DeviceListViewModel.h"
#include "app/MessageLoop.h"
#include "app/Navigation.h"
#include "app/PresetsViewModel.h"
#include "app/SignalChain.h"
#include "assets/Resources.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "views/lists/DeviceListItemView.h"
#include "views/lists/PresetListItemView.h"

#include <memory>

namespace qoru::vael::ui::testing {

class ViewBench : public AmpBench {
protected:
    void SetUp() override
    {
        AmpBench::SetUp();
        start();
        signalChain = std::make_unique<SignalChain>(*manager, *deviceState);
        presets = std::make_unique<PresetsViewModel>(*manager);
        devices
            = std::make_unique<DeviceListViewModel>(*manager, *deviceState, *signalChain, *presets, resources,
                DeviceListViewModel::RowFactories { [] { return std::make_unique<PresetListItemView>(); },
                    [] { return std::make_unique<DeviceListItemView>(); } });
        ASSERT_TRUE(pump_posted());
    }
    void TearDown() override
    {
        devices.reset();
        presets.reset();
        signalChain.reset();
        AmpBench::TearDown();
    }

    // A synchronised Brantor VX25 whose slot k holds factory preset k (or, with PresetFill::Empty,
    // every slot the empty preset), its slot 0 shown and editable, and the amplifier list filled.
    sim::SimAmp::Plugged<sim::NormalModeAmp> connect(sim::PresetFill fill = sim::PresetFill::Factory)
    {
        sim::SimAmp::PlugOptions options;
        options.amp.presets = fill;
        auto amp = usb.plug(sim::AmpModel::BrantorVX25, options);
        EXPECT_TRUE(waitSynchronised(sim::AmpModel::BrantorVX25));
        EXPECT_TRUE(pump_until([&] {
            return signalChain->canEdit.value()
                && devices->presetsForBank(PresetBank::Amp).items().size() == 60
                && !devices->presetsForBank(PresetBank::Factory).items().empty();
        }));
        return amp;
    }

    Resources resources;
    Navigation navigation;
    std::unique_ptr<SignalChain> signalChain;
    std::unique_ptr<PresetsViewModel> presets;
    std::unique_ptr<DeviceListViewModel> devices;
};

// The bench for sheets: the editor's look and feel is the default while a test runs.
class SheetBench : public ViewBench {
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        ViewBench::SetUp();
    }
    void TearDown() override
    {
        ViewBench::TearDown();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    VaelLookAndFeel lookAndFeel;
};

} // namespace qoru::vael::ui::testing
