// SPDX-License-Identifier: GPL-3.0-or-later
// vael-editor-probed [rig options]: the simulated editor (sim/editor) with the benchmark's paint probe
// on its main window (PaintProbe.h), taking the probe's commands on file descriptor 3. The editor
// benchmark (vael_editor_bench) starts it; nothing else needs it.
#include "PaintProbe.h"

#include "editor/SimulatedEditorApplication.h"
#include "shell/EditorStart.h"

#include <fcntl.h>

#include <memory>

namespace {

constexpr int command_fd = 3;

qoru::sim::SimulatedRig* theRig = nullptr;

class ProbedEditor final : public qoru::sim::SimulatedEditorApplication {
public:
    explicit ProbedEditor(qoru::sim::SimulatedRig& rig)
        : SimulatedEditorApplication(rig, {})
    {
    }

    std::unique_ptr<TalsenStandaloneWindow> createWindow() override
    {
        auto window = SimulatedEditorApplication::createWindow();
        const bool commands = ::fcntl(command_fd, F_GETFD) != -1;
        probe_ = std::make_unique<qoru::bench::PaintProbe>(*window, commands ? command_fd : -1);
        return window;
    }

    void shutdown() override
    {
        // Before the window and its App, whose signals it follows.
        probe_.reset();
        SimulatedEditorApplication::shutdown();
    }

private:
    std::unique_ptr<qoru::bench::PaintProbe> probe_;
};

juce::JUCEApplicationBase* create()
{
    return new ProbedEditor(*theRig);
}

} // namespace

int main(int argc, char** argv)
{
    qoru::sim::SimulatedRig rig(argc, argv);
    if (!rig.start())
        return 2;
    theRig = &rig;
    const int status = qoru::vael::ui::run_editor(argc, argv, &create);
    theRig = nullptr;
    return status;
}
