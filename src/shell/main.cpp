// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry point. The single-instance claim comes before the framework starts: a later
// launch (the desktop starting the editor with the sign-in redirect) hands its arguments to the
// running editor over the instance socket and exits before it opens any window.
#include "platform/SingleInstance.h"
#include "shell/HandOffInbox.h"
#include "shell/TalsenStandaloneApplication.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Declared before the claim: the listener's thread delivers into it until the claim ends.
    qoru::vael::ui::HandOffInbox inbox;
    const auto claim = qoru::platform::claim_instance(
        arguments, [&inbox](std::vector<std::string> handed) { inbox.deliver(std::move(handed)); },
        qoru::platform::default_instance_directory());
    if (claim.outcome == qoru::platform::InstanceClaim::Outcome::handedOver)
        return 0;

    TalsenStandaloneApplication::setHandOffInbox(&inbox);
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    const int status = juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
    TalsenStandaloneApplication::setHandOffInbox(nullptr);
    return status;
}
