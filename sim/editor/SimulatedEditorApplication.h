// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/AlsaAudioDeviceNames.h"
#include "rig/SimulatedRig.h"
#include "shell/TalsenStandaloneApplication.h"

#include <memory>
#include <vector>

namespace qoru::sim {

/// The editor's application with its main window on the simulated rig: the App's USB observers read
/// the rig's USB event sources instead of the system's. Everything else is the editor's own (the
/// hidapi functions it reaches are sim/hid's, and the cloud settings the rig's, through the process
/// and its environment), except, when the program was given one, the firmware image: the editor
/// carries none, and a simulated editor may carry the bytes of a file for every model (see main.cpp).
/// The rig must outlive the application.
class SimulatedEditorApplication : public VaelApplication {
public:
    /// `firmwareImage`: the image the editor offers to amplifiers in firmware-update mode; empty: none,
    /// as in the editor itself.
    SimulatedEditorApplication(SimulatedRig& rig, std::vector<char> firmwareImage);

    std::unique_ptr<TalsenStandaloneWindow> createWindow() override;

    /// What the next application made by create() runs on; set before the framework starts.
    static void prepare(SimulatedRig* rig, std::vector<char> firmwareImage);
    /// The framework's factory: a SimulatedEditorApplication of what prepare() was given.
    static juce::JUCEApplicationBase* create();

private:
    SimulatedRig& rig_;
    std::vector<char> firmwareImage_;
    // The system's audio input names, as the editor's firmware model reads them itself; handed over
    // together with the image (the two go together). Outlives the window's App.
    platform::AlsaAudioDeviceNames audioDevices_;
};

} // namespace qoru::sim
