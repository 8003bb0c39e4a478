// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's link hands its page to the desktop's launcher as one argument: no shell sees the
// address. The launcher here is a stand-in on PATH that records its arguments.
#include "dialogs/base/DialogComponent.h"

#include "MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::run_until;

class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.createDirectory());
        const juce::File script = folder.getChildFile("xdg-open");
        // Each argument on a line of its own, then a line "end".
        ASSERT_TRUE(script.replaceWithText("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                + record.getFullPathName() + ".part\"\necho end >> \"" + record.getFullPathName()
                + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName()
                + "\"\n",
            false, false, "\n"));
        ASSERT_TRUE(script.setExecutePermission(true));
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "";
        setenv("PATH", (folder.getFullPathName().toStdString() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        folder.deleteRecursively();
    }

    // The launcher's arguments, once it has run.
    juce::StringArray arguments()
    {
        if (!run_until([&] { return record.existsAsFile(); }, std::chrono::seconds(10)))
            return {};
        juce::StringArray lines;
        record.readLines(lines);
        lines.removeEmptyStrings();
        return lines;
    }

    juce::File folder = juce::File::createTempFile("browser-launch");
    juce::File record = folder.getChildFile("arguments");
    juce::File planted = folder.getChildFile("planted");
    std::string oldPath;
};

TEST_F(Launcher, ADialogsLinkOpensItsPageWithNoShellAndLeavesTheDialogOpen)
{
    const juce::URL address(
        "https://support.invalid/VaelSupport?q=\"$(touch " + planted.getFullPathName() + ")\";`id`");
    DialogComponent dialog;
    dialog.addLink("Need help?", address, 363, 16);
    dialog.enterModalState(false);
    dialog.link.triggerClick();
    const juce::StringArray received = arguments();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], address.toString(true));
    EXPECT_FALSE(planted.exists()) << "no shell ran the address";
    EXPECT_TRUE(dialog.isCurrentlyModal(false));
    dialog.exitModalState(0);
}

} // namespace
