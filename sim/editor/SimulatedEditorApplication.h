// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rig/SimulatedRig.h"
#include "shell/TalsenStandaloneApplication.h"

namespace qoru::sim {

/// The editor's application with its main window on the simulated rig: the App's USB observers read
/// the rig's USB event sources instead of the system's. Everything else is the editor's own (the
/// hidapi functions it reaches are sim/hid's, and the cloud settings the rig's, through the process
/// and its environment). The rig must outlive the application.
class SimulatedEditorApplication : public VaelApplication {
public:
    explicit SimulatedEditorApplication(SimulatedRig& rig);

    std::unique_ptr<TalsenStandaloneWindow> createWindow() override;

    /// The rig the next application made by create() runs on; set before the framework starts.
    static void useRig(SimulatedRig* rig);
    /// The framework's factory: a SimulatedEditorApplication on the rig of useRig().
    static juce::JUCEApplicationBase* create();

private:
    SimulatedRig& rig_;
};

} // namespace qoru::sim
