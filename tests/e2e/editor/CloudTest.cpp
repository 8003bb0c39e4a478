// SPDX-License-Identifier: GPL-3.0-or-later
// The cloud account: sign-in through the browser and the redirect a second launch of the editor hands
// over, a backup of the amplifier's presets, the list of backups, a restore into another amplifier,
// the deletion of the backup and the sign-out; each checked in the local cloud's and the simulated
// amplifiers' own state.
#include "editor/EditorLayout.h"
#include "editor/EditorScenario.h"

#include "driver/RigControl.h"

namespace qoru::e2e {
namespace {

using EditorCloud = EditorScenario;

TEST_F(EditorCloud, SignInBackUpRestoreIntoAnotherAmplifierDeleteAndSignOut)
{
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory" } }));
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    window().click(layout::settingsItem);
    ASSERT_TRUE(waitToSee("settings", layout::shows_settings));

    // The browser completes the sign-in page; its redirect starts the editor again, which hands it over.
    window().click(layout::accountRow);
    ASSERT_TRUE(waitForCloud([](const nlohmann::json& cloud) { return cloud["sessionOpen"] == true; }, 30s)) << last();
    EXPECT_EQ(rig().cloud()["signIns"], 1);
    settled("signed-in");
    window().click(layout::backupRow);
    settled("backup-page");

    // A backup, under the name the editor proposes.
    window().click(layout::createBackup);
    ASSERT_TRUE(waitToSee("backup-name", layout::dialog_open)) << "no backup name dialog";
    settled("backup-name-dialog");
    typeInto(layout::backupName, "Before the gig");
    window().click(layout::backupSave);
    ASSERT_TRUE(waitForCloud([](const nlohmann::json& cloud) { return cloud["backups"].size() == 1; }, 30s)) << last();
    const auto backup = rig().cloud()["backups"][0];
    EXPECT_EQ(backup["title"], "Before the gig");
    EXPECT_EQ(backup["productFamily"], "brantor-vx");
    EXPECT_GT(backup["bytes"].get<int>(), 0);
    EXPECT_TRUE(waitForEvent("Backup Completed")) << last();
    settled("backed-up");
    ASSERT_TRUE(waitToSee("backup-listed", layout::no_dialog));
    settled("backup-list");

    // Another VX50, empty, in place of the first.
    rig().require("unplug a");
    ASSERT_TRUE(waitToSee("a-unplugged", layout::dialog_open)) << "no disconnection dialog";
    window().click(layout::disconnectedDismiss);
    rig().require("plug b vx50");
    ASSERT_NO_FATAL_FAILURE(waitUntilSynchronised("b"));
    EXPECT_EQ(preset_name(amp("b"), 0), "EMPTY");
    settled("b-connected");

    // The backup restored into it.
    window().click(layout::backupRow);
    settled("b-backup-page");
    window().click(layout::backupListRow(0));
    settled("backup-detail");
    window().click(layout::restoreButton);
    ASSERT_TRUE(waitToSee("restore-question", layout::dialog_open)) << "no question before the restore";
    settled("restore-question-settled");
    const auto original = amp("a")["presets"];
    window().click(layout::confirmDestructive);
    ASSERT_TRUE(waitForAmp("b", [&](const nlohmann::json& amp) { return amp["presets"] == original; }, 30s))
        << last();
    EXPECT_TRUE(waitForEvent("Restore Completed")) << last();
    settled("restored");
    ASSERT_TRUE(waitToSee("restore-closed", layout::no_dialog));

    // The backup deleted from the account, from its page again (the restore ends on the list).
    window().click(layout::backupListRow(0));
    settled("backup-detail-again");
    window().click(layout::deleteButton);
    ASSERT_TRUE(waitToSee("delete-question", layout::dialog_open)) << "no question before the deletion";
    settled("delete-question-settled");
    window().click(layout::confirmDestructive);
    ASSERT_TRUE(waitForCloud([](const nlohmann::json& cloud) { return cloud["backups"].empty(); })) << last();
    // The account itself stays.
    EXPECT_EQ(rig().cloud()["deletions"], 0);
    EXPECT_EQ(rig().cloud()["sessionOpen"], true);
    settled("deleted");
    ASSERT_TRUE(waitToSee("delete-closed", layout::no_dialog));

    // Signed out from the account row of the settings list.
    for (int back = 0; back < 2 && !layout::shows_settings(settled("back")); ++back)
        window().click(layout::pageBack);
    ASSERT_TRUE(waitToSee("settings-again", layout::shows_settings));
    window().click(layout::signOutButton);
    ASSERT_TRUE(waitForCloud([](const nlohmann::json& cloud) {
        return cloud["signOuts"] == 1 && cloud["sessionOpen"] == false;
    })) << last();
    settled("signed-out");
}

} // namespace
} // namespace qoru::e2e
