// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/RigSession.h"

#include "driver/CloseButton.h"
#include "driver/Wait.h"

#include <stdexcept>

namespace qoru::e2e {

// Sets up a whole test run around one simulated rig program and gives the test its screen, output
// and rig answers. The constructor goes in order of need: the optional display and session bus
// first, since their variables enter the program's environment, then the caller's preparation, the
// program, the rig connection and at last the window. Later environment entries win, so the
// caller's own override those of the sandbox, display and bus. Pictures taken during the run go
// through one StepShots, which numbers them in a single series.
RigSession::RigSession(Options options)
    : output_(test_output_directory())
    , shots_(output_)
{
    Environment environment = sandbox_.environment();
    if (options.display) {
        display_ = std::make_unique<XServer>(
            XServer::Options { options.screenWidth, options.screenHeight, output_, options.windowManager });
        // So the program knows the close request of a window's title bar (press_close_button).
        define_close_request(display_->display());
        environment = merged(environment, display_->environment());
    }
    if (options.keyring) {
        bus_ = std::make_unique<SessionBus>(sandbox_, output_);
        environment = merged(environment, bus_->environment());
    }

    if (options.prepare) {
        const auto more = options.prepare(sandbox_);
        options.arguments.insert(options.arguments.end(), more.begin(), more.end());
    }

    ProgramOptions program;
    program.command = options.launcher;
    program.command.insert(
        program.command.end(), { options.program.string(), "--rig-dir", rigFolder().string() });
    for (const auto& plug : options.plugs)
        program.command.insert(program.command.end(), { "--plug", plug });
    program.command.insert(program.command.end(), options.arguments.begin(), options.arguments.end());
    program.environment = merged(environment, options.environment);
    program.logDirectory = output_;
    program.name = options.program.filename().string();
    program.pipeStdin = true;
    program_ = std::make_unique<Program>(std::move(program));

    rig_ = std::make_unique<RigControl>(rigFolder() / "control.socket");
    try {
        rig_->connect(options.startTimeout);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string(error.what()) + "\n" + program_->tail());
    }
    if (display_) {
        const auto found = display_->waitForWindow(program_->pid(), options.startTimeout);
        if (!found)
            throw std::runtime_error("no window of " + program_->name() + "\n" + program_->tail());
        window_.emplace(*found);
    }
}

// The order matters: the connection closes first, then the program stops while its bus and display
// still exist. Taking those away earlier would make it lose them while running.
RigSession::~RigSession()
{
    rig_.reset();
    program_->stop();
    bus_.reset();
    display_.reset();
}

// Throws for a session without a display, so shot() and waitForScreen(), which come through here,
// fail with a clear message.
XServer& RigSession::display()
{
    if (!display_)
        throw std::runtime_error("this session has no display");
    return *display_;
}

Window& RigSession::window()
{
    if (!window_)
        throw std::runtime_error("this session has no display");
    return *window_;
}

// Replaces the window found at the start; window() returns the new one from then on, and
// references obtained earlier refer to it as well.
Window& RigSession::adopt(Window window)
{
    window_.emplace(window);
    return *window_;
}

Screenshot RigSession::shot(const std::string& step)
{
    Screenshot picture = display().capture();
    shots_.save(picture, step);
    return picture;
}

// Saves a picture the caller already has, under the next number, without capturing the screen
// again.
std::filesystem::path RigSession::keep(const Screenshot& picture, const std::string& step)
{
    return shots_.save(picture, step);
}

bool RigSession::waitForScreen(const std::string& step, const std::function<bool(const Screenshot&)>& holds,
    std::chrono::milliseconds timeout)
{
    std::optional<Screenshot> last;
    const bool held = wait_until(awake([&] {
        // The picture is kept outside the check so that the one saved below is the very one
        // `holds` judged last, whether it was accepted or the time ran out.
        last = display().capture();
        return holds(*last);
    }),
        timeout, 50ms);
    shots_.save(*last, step);
    return held;
}

// Searches all the output since the program started, so a line printed before this call is found
// too.
bool RigSession::waitForOutput(const std::string& needle, std::chrono::milliseconds timeout)
{
    return wait_until(awake([&] { return program_->output().find(needle) != std::string::npos; }), timeout);
}

nlohmann::json RigSession::amp(const std::string& id, std::optional<int> slot)
{
    return rig_->state(id, slot);
}

// Asks without a slot, so `holds` sees the plain "state" answer. `last` receives the latest answer
// even when the wait fails.
bool RigSession::waitForAmp(const std::string& id, const std::function<bool(const nlohmann::json&)>& holds,
    std::chrono::milliseconds timeout, nlohmann::json* last)
{
    return rig_->waitFor("state " + id, awake(holds), timeout, last);
}

bool RigSession::waitForCloud(const std::function<bool(const nlohmann::json&)>& holds,
    std::chrono::milliseconds timeout, nlohmann::json* last)
{
    return rig_->waitFor("cloud", awake(holds), timeout, last);
}

} // namespace qoru::e2e
