// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EditorStart.h"

#include "platform/SingleInstance.h"
#include "shell/HandOffInbox.h"
#include "shell/TalsenStandaloneApplication.h"

#include <string>
#include <vector>

namespace qoru::vael::ui {

int run_editor(int argc, char** argv, juce::JUCEApplicationBase* (*createApplication)())
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Declared before the claim: the listener's thread delivers into it until the claim ends.
    HandOffInbox inbox;
    const auto claim = platform::claim_instance(
        arguments, [&inbox](std::vector<std::string> handed) { inbox.deliver(std::move(handed)); },
        platform::default_instance_directory());
    if (claim.outcome == platform::InstanceClaim::Outcome::handedOver)
        return 0;

    TalsenStandaloneApplication::setHandOffInbox(&inbox);
    juce::JUCEApplicationBase::createInstance = createApplication;
    const int status = juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
    TalsenStandaloneApplication::setHandOffInbox(nullptr);
    return status;
}

} // namespace qoru::vael::ui
