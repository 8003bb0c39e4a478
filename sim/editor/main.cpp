// SPDX-License-Identifier: GPL-3.0-or-later
// vael-sim-editor [--plug <id>,<model>[,...]]... [--rig-dir <dir>]: the editor on the simulated rig
// (sim/rig/SimulatedRig.h lists the options and the control commands). The rig starts first and
// outlives the application; a launch made while another editor runs (the browser stand-in delivering
// the sign-in redirect) has an idle rig and only hands its arguments over.
#include "editor/SimulatedEditorApplication.h"
#include "shell/EditorStart.h"

int main(int argc, char** argv)
{
    qoru::sim::SimulatedRig rig(argc, argv);
    if (!rig.start())
        return 2;
    qoru::sim::SimulatedEditorApplication::useRig(&rig);
    const int status = qoru::vael::ui::run_editor(argc, argv, &qoru::sim::SimulatedEditorApplication::create);
    qoru::sim::SimulatedEditorApplication::useRig(nullptr);
    return status;
}
