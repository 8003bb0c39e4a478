// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings pages on simulated amplifiers: AmpBench's real connection manager, the presets
// cache and the settings model on it, and a way to connect one amplifier and wait until its
// presets, gain and quick-access slots have been reported.
#include "AmpBench.h"
#include "MessageLoop.h"
#include "app/PresetsViewModel.h"
#include "app/Settings.h"

#include <memory>

namespace qoru::vael::ui::testing {

class SettingsBench : public AmpBench {
protected:
    void SetUp() override
    {
        AmpBench::SetUp();
        presets = std::make_unique<PresetsViewModel>(*manager);
        settings = std::make_unique<Settings>(*manager, *presets);
    }
    // Derived fixtures release their pages first.
    void TearDown() override
    {
        settings.reset();
        presets.reset();
        AmpBench::TearDown();
    }

    // Plugs `model` with the factory presets in its slots, connects it and waits until the cache
    // holds them and its quick-access slots have been reported.
    sim::SimAmp::Plugged<sim::NormalModeAmp> connect(sim::AmpModel model, bool paced = false)
    {
        sim::SimAmp::PlugOptions options;
        options.amp.presets = sim::PresetFill::Factory;
        options.amp.pacedLikeUsbFullSpeed = paced;
        auto amp = usb.plug(model, options);
        if (!deviceState)
            start();
        EXPECT_TRUE(waitSynchronised(model));
        EXPECT_TRUE(pump_until([&] {
            return presets->presets.value().size() == 60
                && settings->qaSlotCount.value() == amp.amp->qaSlotCount();
        }));
        return amp;
    }

    std::unique_ptr<PresetsViewModel> presets;
    std::unique_ptr<Settings> settings;
};

} // namespace qoru::vael::ui::testing
