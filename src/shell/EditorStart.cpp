// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EditorStart.h"

#include "platform/SingleInstance.h"
#include "shell/HandOffInbox.h"
#include "shell/TalsenStandaloneApplication.h"

#include <malloc.h>

#include <string>
#include <vector>

namespace qoru::vael::ui {

int run_editor(int argc, char** argv, juce::JUCEApplicationBase* (*createApplication)())
{
    // Decoded pictures come and go in blocks of megabytes (the picture cache keeps them within its
    // budget). glibc raises its mmap threshold to the size of the first such block freed, after which
    // the blocks come from the heap, whose freed space the process keeps: memory would grow with
    // every new picture seen. A fixed threshold keeps every large block mapped on its own, returned
    // to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
