// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SimulatedEditorApplication.h"

namespace qoru::sim {

namespace {

SimulatedRig* nextRig = nullptr;

} // namespace

SimulatedEditorApplication::SimulatedEditorApplication(SimulatedRig& rig)
    : rig_(rig)
{
}

std::unique_ptr<TalsenStandaloneWindow> SimulatedEditorApplication::createWindow()
{
    vael::ui::App::Surroundings surroundings;
    surroundings.usbSources = [&rig = rig_] { return rig.usbEventSource(); };
    return windowOn(std::move(surroundings));
}

void SimulatedEditorApplication::useRig(SimulatedRig* rig)
{
    nextRig = rig;
}

juce::JUCEApplicationBase* SimulatedEditorApplication::create()
{
    return nextRig != nullptr ? new SimulatedEditorApplication(*nextRig) : nullptr;
}

} // namespace qoru::sim
