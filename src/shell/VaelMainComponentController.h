// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/App.h"
#include "app/FacadeSubscriptions.h"
#include "app/Liveness.h"
#include "shell/ComponentController.h"
#include "shell/RobotInterface.h"
#include "shell/root/RootLevelComponent.h"

namespace qoru::vael::ui {

// Owns the application's object graph and follows the connected amplifier past the view models in
// two ways: it closes the current dialog when the preset's dirty flag (close-on flag 2 when it
// becomes dirty, 1 when clean) or the selected preset (flag 4) changes, and it copies every
// parameter change of the amplifier into the editor's node tree (SignalChain::applyParameterChange).
//
// The amplifier's streams are followed from the connection manager's SetupSubscriptions report, for
// each new facade; their handlers run on the device's threads and only post to the message thread,
// where a posted call does nothing once the controller or the root component is gone.
class VaelMainComponentController : public ComponentController<RootLevelComponent> {
public:
    // Builds the App (the editor's own, or one in `surroundings`); a failure propagates.
    VaelMainComponentController();
    explicit VaelMainComponentController(App::Surroundings surroundings);
    // Leaves the manager's and the facade's streams, drops posted work, then the App goes.
    ~VaelMainComponentController() override;

    App& app() { return app_; }
    RobotInterface& robotInterface() { return robot_; }

    void componentDidLoad() override;
    // Subscribes to the current facade's streams (the connecting thread).
    void setupSubscriptionCallbacks();

private:
    void clearModals(int flags);

    App app_;
    RobotInterface robot_ { app_ };
    juce::Component unusedBase_;
    FacadeSubscriptions facadeSubscriptions_ { this };
    Liveness liveness_;
    const Liveness::Poster poster_ = liveness_.poster();
    bool subscribed_ = false;
};

} // namespace qoru::vael::ui
