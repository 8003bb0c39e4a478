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

class EditorCloud : public EditorScenario {
protected:
    // From the presets: the settings, the sign-in (the browser completes the sign-in page; its
    // redirect starts the editor again, which hands it over), the backup page and a backup named
    // `title`, until the cloud holds it.
    void signInAndBackUp(const std::string& title)
    {
        window().click(layout::settingsItem);
        ASSERT_TRUE(waitToSee("settings", layout::shows_settings));
        window().click(layout::accountRow);
        ASSERT_TRUE(
            waitForCloud([](const nlohmann::json& cloud) { return cloud["sessionOpen"] == true; }, 30s))
            << last();
        settled("signed-in");
        window().click(layout::backupRow);
        settled("backup-page");
        window().click(layout::createBackup);
        ASSERT_TRUE(waitToSee("backup-name", layout::dialog_open)) << "no backup name dialog";
        settled("backup-name-dialog");
        typeInto(layout::backupName, title);
        window().click(layout::backupSave);
        ASSERT_TRUE(
            waitForCloud([](const nlohmann::json& cloud) { return cloud["backups"].size() == 1; }, 30s))
            << last();
        // Its success message follows; until it has ended by itself it takes the clicks.
        ASSERT_TRUE(waitForEvent("Backup Completed")) << last();
    }
};

TEST_F(EditorCloud, SignInBackUpRestoreIntoAnotherAmplifierDeleteAndSignOut)
{
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory" } }));
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    // A backup, under the name the editor proposes.
    ASSERT_NO_FATAL_FAILURE(signInAndBackUp("Before the gig"));
    EXPECT_EQ(rig().cloud()["signIns"], 1);
    const auto backup = rig().cloud()["backups"][0];
    EXPECT_EQ(backup["title"], "Before the gig");
    EXPECT_EQ(backup["productFamily"], "brantor-vx");
    EXPECT_GT(backup["bytes"].get<int>(), 0);
    EXPECT_TRUE(waitForEvent("Backup Completed")) << last();
    settled("backed-up");
    ASSERT_TRUE(waitForNoDialog("backup-listed"));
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
    ASSERT_TRUE(waitForAmp(
        "b", [&](const nlohmann::json& amp) { return amp["presets"] == original; }, 30s))
        << last();
    EXPECT_TRUE(waitForEvent("Restore Completed")) << last();
    settled("restored");
    ASSERT_TRUE(waitForNoDialog("restore-closed"));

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
    ASSERT_TRUE(waitForNoDialog("delete-closed"));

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

// A restore cut short by the pulled cable, after it wrote the loaded slot: with the cable back the
// amplifier plays, and the window shows, what that slot now stores. The amplifier is paced like USB
// full speed, so the restore lasts long enough to pull the cable during it.
TEST_F(EditorCloud, ARestoreCutShortLeavesTheLoadedSlotPlayingWhatItStores)
{
    ASSERT_NO_FATAL_FAILURE(start({ .plugs = { "a,vx50,bank=factory,paced" } }));
    ASSERT_NO_FATAL_FAILURE(waitUntilConnected("a"));
    ASSERT_NO_FATAL_FAILURE(signInAndBackUp("Sunday set"));
    ASSERT_TRUE(waitForNoDialog("backup-listed"));

    // 02 Sunday Morning emptied and loaded: the backup holds it.
    window().click(layout::ampPresetsItem);
    // The list first: a click while the settings still stand lands on them.
    ASSERT_TRUE(
        waitToSee("preset-list", [](const Screenshot& shown) { return !layout::shows_settings(shown); }));
    window().click(layout::presetRow(1));
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return amp["currentSlot"] == 1; })) << last();
    ASSERT_TRUE(chooseFromMenu(layout::optionsButton, layout::optionsMenuItem(2), "options-menu"));
    settled("clear-dialog");
    window().click(layout::questionYes);
    ASSERT_TRUE(waitForAmp("a", [](const nlohmann::json& amp) { return preset_name(amp, 1) == "EMPTY"; }))
        << last();
    ASSERT_TRUE(waitForNoDialog("cleared"));

    // The settings open again on the backup page.
    window().click(layout::settingsItem);
    settled("backup-page-again");
    window().click(layout::backupListRow(0));
    settled("backup-detail");
    window().click(layout::restoreButton);
    ASSERT_TRUE(waitToSee("restore-question", layout::dialog_open)) << "no question before the restore";
    settled("restore-question-settled");
    window().click(layout::confirmDestructive);
    // The cable goes once the restore has written slot 02, long before it ends.
    ASSERT_TRUE(waitForAmp(
        "a", [](const nlohmann::json& amp) { return preset_name(amp, 1) != "EMPTY"; }, 30s))
        << last();
    rig().require("unplug a");
    ASSERT_TRUE(waitToSee("unplugged", layout::dialog_open));
    settled("unplugged-during-the-restore");
    window().click(layout::disconnectedDismiss);
    rig().require("plug a");
    ASSERT_NO_FATAL_FAILURE(waitUntilSynchronised("a"));
    const auto state = amp("a", 1);
    EXPECT_NE(preset_name(state, 1), "EMPTY");
    EXPECT_EQ(state["currentSlot"], 1);
    EXPECT_EQ(state["current"]["name"], state["slot"]["name"]);
    EXPECT_EQ(state["dirty"], false);
    window().click(layout::ampPresetsItem);
    settled("plugged-back");
}

} // namespace
} // namespace qoru::e2e
