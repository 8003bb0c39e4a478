// SPDX-License-Identifier: GPL-3.0-or-later
// Web pages are handed to the desktop's launcher as one argument: no shell sees the address.
// The launcher here is a stand-in on PATH that records its arguments.
#include "dialogs/base/BrowserLaunch.h"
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

// Launch tests run against a fake xdg-open. SetUp writes the script into a temporary folder and
// puts that folder first on PATH, launch_in_browser then finds it there, and arguments() waits for
// the file the script leaves behind. PATH belongs to the whole process, so TearDown has to put the
// old value back for later tests.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name, so the folder has to be made before the script
        // can be written into it.
        ASSERT_TRUE(folder.createDirectory());
        // The script collects its output in "arguments.part" and renames it after writing "end",
        // so once the record exists it is complete.
        const juce::File script = folder.getChildFile("xdg-open");
        // Each argument on a line of its own, then a line "end".
        ASSERT_TRUE(script.replaceWithText("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                + record.getFullPathName() + ".part\"\necho end >> \"" + record.getFullPathName()
                + ".part\"\nmv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName()
                + "\"\n",
            false, false, "\n"));
        // Without the execute bit the PATH search would pass over this file and go on to an
        // installed launcher.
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
        // After ten seconds without a record the list comes back empty, so the callers' size check
        // fails before they index it.
        if (!run_until([&] { return record.existsAsFile(); }, std::chrono::seconds(10)))
            return {};
        juce::StringArray lines;
        record.readLines(lines);
        lines.removeEmptyStrings();
        return lines;
    }

    juce::File folder = juce::File::createTempFile("browser-launch");
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    juce::File record = folder.getChildFile("arguments");
    juce::File planted = folder.getChildFile("planted");
    std::string oldPath;
};

TEST_F(Launcher, GetsTheAddressAsItsOnlyArgumentWithNoShellInBetween)
{
    // Quotes, a command substitution, a semicolon and backticks: a shell that parsed this text
    // would run touch and create the planted file.
    const juce::String address
        = "https://support.invalid/VaelSupport?q=\"$(touch " + planted.getFullPathName() + ")\";`id`";
    launch_in_browser(juce::URL(address));
    const juce::StringArray received = arguments();
    // One address plus the closing "end" makes two lines; an address split into words would give
    // more.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], juce::URL(address).toString(true));
    EXPECT_EQ(received[1], "end");
    EXPECT_FALSE(planted.exists()) << "no shell ran the address";
}

TEST_F(Launcher, OpensOnlyWebAddresses)
{
    launch_in_browser(juce::URL("file:///etc/passwd"));
    // Passed on as it stands, this text would look like an option to the launcher and not like an
    // address.
    launch_in_browser(juce::URL("--help"));
    launch_in_browser(juce::URL("https://support.invalid/VaelSupport"));
    const juce::StringArray received = arguments();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], "https://support.invalid/VaelSupport");
}

TEST_F(Launcher, ADialogsLinkOpensItsPageAndLeavesTheDialogOpen)
{
    DialogComponent dialog;
    dialog.addLink("Need help?", juce::URL("https://support.invalid/VaelSupport"), 363, 16);
    dialog.enterModalState(false);
    // triggerClick only posts the click; the message loop that arguments() runs delivers it.
    dialog.link.triggerClick();
    const juce::StringArray received = arguments();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], "https://support.invalid/VaelSupport");
    EXPECT_TRUE(dialog.isCurrentlyModal(false));
    dialog.exitModalState(0);
}

} // namespace
