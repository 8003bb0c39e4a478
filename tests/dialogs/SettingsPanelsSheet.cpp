// SPDX-License-Identifier: GPL-3.0-or-later
// Not a check: the settings panels in each of their states at the width of the settings column
// (682), painted onto a sheet in the build tree (gallery/dialogs_settings_panels.png), for people
// to look at.
#include "BackupPageBench.h"
#include "DialogTestSupport.h"
#include "PageLog.h"
#include "PaintedImage.h"
#include "dialogs/settings/panels/SettingsPanel.h"
#include "dialogs/settings/panels/TalsenConnectPanel.h"
#include "platform/MemoryKeychainBackend.h"
#include "toolkit/lookandfeel/VaelLookAndFeel.h"
#include "toolkit/style/Global.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using qoru::vael::ui::testing::dialog_resources;

constexpr int columnWidth = 682;
constexpr int margin = 20;
constexpr int captionHeight = 24;

// Reports success without opening anything, so drawing the sheets never starts a browser.
class NoBrowser final : public BrowserLauncher {
public:
    bool open(const std::string&) override { return true; }
};

// Pictures of components stacked with a caption over each.
class Sheet {
public:
    // Paints at once and keeps the image, so the same component can be added again after its state
    // has changed.
    void add(const juce::String& caption, juce::Component& component)
    {
        shots_.emplace_back(caption, qoru::vael::ui::testing::paint_component(component));
    }
    // One column of shots, or `columns` side by side.
    ::testing::AssertionResult write(const juce::String& name, int columns = 1) const
    {
        // Rounds up, so a partly filled last row gets its space: 7 shots in 2 columns give (7 + 1)
        // / 2 = 4 rows. `columns` must be at least 1, as it is the divisor.
        const int rows = (static_cast<int>(shots_.size()) + columns - 1) / columns;
        int cellHeight = 0;
        // In a grid the cells share the height of the tallest shot, which keeps the rows aligned.
        // A single column uses each shot's own height instead.
        for (const auto& shot : shots_)
            cellHeight = std::max(cellHeight, shot.second.getHeight());
        const bool stacked = columns == 1;
        int height = margin;
        if (stacked)
            for (const auto& shot : shots_)
                height += captionHeight + shot.second.getHeight() + margin;
        else
            height += rows * (captionHeight + cellHeight + margin);
        // One margin left of each column and one at the far right: two columns take 2 * (682 + 20)
        // + 20 = 1424 pixels.
        juce::Image sheet(juce::Image::ARGB, columns * (columnWidth + margin) + margin, height, true);
        {
            // The graphics context lives in its own block so that it has finished with the image
            // before the image is written.
            juce::Graphics g(sheet);
            g.fillAll(spec::global::background_color);
            int y = margin;
            for (std::size_t i = 0; i < shots_.size(); ++i) {
                const auto& [caption, image] = shots_[i];
                // The remainder picks the column and the quotient the row: with two columns shot 3
                // is in column 1 at x = 20 + 702 = 722, and in row 1.
                const int x = margin + static_cast<int>(i) % columns * (columnWidth + margin);
                // In a grid y is worked out afresh from the index; in a single column it runs on
                // below by the height of each shot.
                if (!stacked)
                    y = margin + static_cast<int>(i) / columns * (captionHeight + cellHeight + margin);
                g.setColour(juce::Colours::white);
                g.setFont(15.0f);
                g.drawText(caption, x, y, columnWidth, captionHeight - 4, juce::Justification::centredLeft);
                g.drawImageAt(image, x, y + captionHeight);
                if (stacked)
                    y += captionHeight + image.getHeight() + margin;
            }
        }
        return qoru::vael::ui::testing::write_png(sheet, juce::File(VAEL_GALLERY_DIR).getChildFile(name));
    }

private:
    std::vector<std::pair<juce::String, juce::Image>> shots_;
};

// A signed-in user made by hand, so the account row can be drawn without going through a sign-in.
TalsenConnect::User user(std::string given, std::string family, std::string email)
{
    TalsenConnect::User made;
    made.authenticated = true;
    made.info.givenName = std::move(given);
    made.info.familyName = std::move(family);
    made.info.email = std::move(email);
    return made;
}

TEST(SettingsPanelsSheet, AccountRow)
{
    // JUCE keeps only a pointer to the default look, so it is set back to null before this object
    // goes. The inner block makes sure the components using it are gone even earlier.
    VaelLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    {
        TalsenConnect::Desktop desktop;
        desktop.keychain = std::make_shared<qoru::keychain::MemoryKeychainBackend>();
        desktop.browser = std::make_unique<NoBrowser>();
        desktop.warningBox = [](const std::string&, const std::string&) {};
        TalsenConnect connect(std::move(desktop));
        TalsenConnectPanel row(connect);
        // First and last at once, as a group of one, so the row is drawn with its outline on all
        // four sides.
        row.isFirstRow.set(true);
        row.isLastRow.set(true);
        row.setIcon(dialog_resources().getDrawableForKey("iconlaunch"));
        row.setBounds(0, 0, columnWidth, 58);

        Sheet sheet;
        sheet.add("Signed out", row);
        connect.user.set(user("Mira", "Okonkwo", "mira.okonkwo@example.invalid"));
        // JUCE calls this only when the size changes, and here only the user did, so the layout is
        // redone by hand before the next picture.
        row.resized();
        sheet.add("Signed in, full name", row);
        // An empty given name shows what the row does when it can't build a full name.
        connect.user.set(user("", "Okonkwo", "mira.okonkwo@example.invalid"));
        row.resized();
        sheet.add("Signed in, a name missing", row);
        EXPECT_TRUE(sheet.write("dialogs_settings_account.png"));
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

// The whole settings view on a simulated amplifier with a signed-in account of the local services:
// the list without and with an amplifier, the quick-access page of a Brantor VX50, and the backup
// page loading, empty, listing and on its detail page; and pages that scroll.
class SettingsViewSheet : public qoru::vael::ui::testing::BackupPageBench {
protected:
    void SetUp() override
    {
        // Set before the panel exists, so its components are built and laid out with this look
        // from the start.
        juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
        BackupPageBench::SetUp();
        start();
        makeWorkflows();
        // The scan callback is empty because these pictures never ask for a rescan.
        SettingsPanel::Sources sources { *settings, dialog_resources(), *backupFlow, *restoreFlow, *account,
            *deviceState, [] {}, "https://register.example.invalid", "https://support.example.invalid",
            "https://privacy.example.invalid", std::make_unique<NoBrowser>() };
        panel = std::make_unique<SettingsPanel>(std::move(sources));
        panel->setBounds(0, 0, 800, 760);
    }
    void TearDown() override
    {
        // The panel goes first, then the bench it was built on, and the default look last, while
        // `lookAndFeel` is still alive as a member.
        panel.reset();
        BackupPageBench::TearDown();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    void shoot(const juce::String& caption)
    {
        // Runs what the last change posted before painting. The picture is of the page column
        // alone, without the panel's space around it.
        qoru::vael::ui::testing::pump_posted();
        sheet.add(caption, panel->pages);
    }

    VaelLookAndFeel lookAndFeel;
    std::unique_ptr<SettingsPanel> panel;
    Sheet sheet;
};

TEST_F(SettingsViewSheet, EveryPage)
{
    // Has to come before `connect`, the only moment with neither an amplifier nor an account.
    shoot("Settings list, no amplifier, signed out");
    const auto amp = connect(qoru::sim::AmpModel::BrantorVX50);
    ASSERT_NO_FATAL_FAILURE(signIn());
    // The row becomes enabled only once both the amplifier and the account are known to the panel,
    // so the next picture waits for it.
    ASSERT_TRUE(qoru::vael::ui::testing::pump_until([&] { return panel->backupRestoreRow.isEnabled(); }));
    settings->usbGainChanged(-3.5f);
    shoot("Settings list, Brantor VX50 connected, signed in");

    settings->updateQaSlot(0, 6);
    // Each slot change is allowed to finish saving before the next one starts, and before the page
    // is drawn.
    ASSERT_TRUE(qoru::vael::ui::testing::pump_until([&] { return !settings->saving.value(); }));
    settings->updateQaSlot(5, 59);
    ASSERT_TRUE(qoru::vael::ui::testing::pump_until([&] { return !settings->saving.value(); }));
    settings->category.set(Settings::Category::Footswitch);
    shoot("Footswitch quick access (8 slots)");

    qoru::sim::ScriptedReply slow = qoru::sim::ScriptedReply::json(200, R"({"backups":[]})");
    // The empty list is held back for 300 ms so that the page can be painted while it still waits.
    // The reply must be scripted before the category changes, since opening the page requests the
    // list.
    slow.delay = std::chrono::milliseconds(300);
    cloud.productApi().script("POST", "/vael-backup/list", slow);
    settings->category.set(Settings::Category::BackupAndRestore);
    shoot("Backup and restore, first page loading");
    // The same page again once the delayed reply has arrived, now with its empty state.
    ASSERT_TRUE(qoru::vael::ui::testing::pump_until(
        [&] { return !panel->backupRestorePanel.restoreList.loading.value(); }));
    shoot("Backup and restore, no backups");

    addBackups(4, "brantor-vx", "Gig Set");
    // Leaving the page and coming back makes it ask for the list again; the backups just added
    // wouldn't show otherwise.
    settings->category.set(Settings::Category::General);
    settings->category.set(Settings::Category::BackupAndRestore);
    ASSERT_TRUE(qoru::vael::ui::testing::pump_until([&] {
        // Both conditions are needed: the list must have entries and the load must be over, so
        // neither the earlier empty result nor a half-finished load is painted.
        return panel->backupRestorePanel.restoreList.hasBackups.value()
            && !panel->backupRestorePanel.restoreList.loading.value();
    }));
    shoot("Backup and restore, four backups");

    // Selects the second of the four backups through the list's model, which opens the detail page
    // without a mouse event. Rows count from 0.
    panel->backupRestorePanel.restoreList.model.selection(
        RestoreList::BackupItemListViewModel::makeSingleRowSelection(1));
    shoot("Backup detail");
    // Seven shots in two columns, so the last cell of the fourth row stays empty.
    EXPECT_TRUE(sheet.write("dialogs_settings_pages.png", 2));
}

// Pages taller than the view scroll: the settings list in a short view at its top and scrolled to
// its end, and the Brantor VX50's quick-access page in the 744 points of the smallest window,
// scrolled to its end (gallery/dialogs_settings_scrolled.png).
TEST_F(SettingsViewSheet, ScrolledPages)
{
    const auto amp = connect(qoru::sim::AmpModel::BrantorVX50);
    const auto scrolled = [this](const juce::String& caption, bool toEnd) {
        // The viewport limits the position to the last one possible, so the page's full height
        // simply means the end: a page of 738 points in a view of 560 stops at 178.
        panel->pageScroller.setViewPosition(0, toEnd ? panel->pages.getHeight() : 0);
        qoru::vael::ui::testing::pump_posted();
        // Paints the scroller and not the pages inside it, so the picture is cut to what is in
        // view.
        sheet.add(caption, panel->pageScroller);
    };
    panel->setSize(800, 560);
    scrolled("Settings list in a view 560 high, at its top", false);
    scrolled("The same, scrolled to its end", true);
    // The page is switched before the resize and the scroll, so that the position is taken from
    // the quick-access page and not from the list.
    settings->category.set(Settings::Category::Footswitch);
    panel->setSize(800, 744);
    scrolled("Footswitch quick access (8 slots) at the smallest window, scrolled to its end", true);
    EXPECT_TRUE(sheet.write("dialogs_settings_scrolled.png", 3));
}

} // namespace
