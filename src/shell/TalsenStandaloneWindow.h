// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/ClientAreaLimits.h"
#include "shell/VaelMainComponentController.h"
#include "shell/WindowGeometry.h"
#include "shell/root/RootLevelComponent.h"
#include "toolkit/signal/ScopedConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's one top-level window. Its controller is built first, so the App exists before any
// view; the root component is its owned content, deleted before the controller and its App, so no
// view outlives its view models. It starts centred in the user area of the primary display, at
// most 1440 x 856 and at least 1280 x 768, and may be resized between 1280 x 768 and 5120 x 2880.
// No position is kept between runs. The close button asks the application to quit; the window
// never closes itself. Message thread only.
class TalsenStandaloneWindow : public juce::DocumentWindow {
public:
    // `userSettings` is accepted for the settings this window might keep; it keeps none.
    TalsenStandaloneWindow(
        const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* userSettings);
    // The same with the App's surroundings given (a simulated computer).
    TalsenStandaloneWindow(const juce::String& title, juce::Colour backgroundColour,
        juce::PropertySet* userSettings, qoru::vael::ui::App::Surroundings surroundings);
    ~TalsenStandaloneWindow() override;

    qoru::vael::ui::App& viewModel() { return controller_->app(); }
    qoru::vael::RobotInterface& robotInterface() { return controller_->robotInterface(); }

    // Whether a firmware update is writing to an amplifier (quitting waits while it does).
    bool firmwareUpdateBusy() const;

    void closeButtonPressed() override;
    void moved() override;
    void resized() override;

    // The frame's thicknesses around the client area, from the native peer (zero without one).
    qoru::vael::ui::window_geometry::Frame frame() const;

private:
    TalsenStandaloneWindow(const juce::String& title, juce::Colour backgroundColour,
        std::unique_ptr<qoru::vael::ui::VaelMainComponentController> controller);

    // The size limits of the client area (the main area and the menu bar), for the corner and for the
    // window manager; they learn the frame at every move and resize.
    qoru::vael::ui::ClientAreaLimits limits_;
    // A chain report (a preset loaded, a unit put in a slot, a value changed on the amplifier) is
    // painted as soon as the views have taken it, not at the framework's next refresh tick, which
    // comes up to 10 ms later: a third of a cached preset's way to the screen. At most one paint
    // waits at a time; one the X server has not finished yet leaves it to the refresh tick.
    void paintChainSoon();
    void paintNow();

    std::unique_ptr<qoru::vael::ui::VaelMainComponentController> controller_;
    juce::Component::SafePointer<qoru::vael::ui::RootLevelComponent> root_;
    qoru::vael::ui::ScopedConnection chainShown_;
    bool paintPosted_ = false;
};
