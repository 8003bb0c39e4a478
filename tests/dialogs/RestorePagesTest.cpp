// SPDX-License-Identifier: GPL-3.0-or-later
// The backup and restore page, its paged list of backups and the detail page of one backup,
// against the local cloud services with a signed-in account and a connected amplifier: the pages
// asked for (the second one without scrolling when the first does not fill the list), a failed
// page, a late page of an earlier load, a backup of an unknown family, the confirmations, and the
// page's way between its list, its empty state and the detail page.
#include "dialogs/settings/panels/BackupRestorePanel.h"
#include "dialogs/settings/panels/RestoreDetail.h"
#include "dialogs/settings/panels/RestoreList.h"

#include "BackupPageBench.h"
#include "DialogTestSupport.h"
#include "app/BackupRestoreUtil.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/signal/ScopedConnection.h"
#include "toolkit/style/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using namespace std::chrono_literals;
using qoru::sim::ScriptedReply;
using qoru::vael::ui::testing::AppTestEnvironment;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::pump_posted;
using qoru::vael::ui::testing::pump_until;

// The backup titles in the list, and "…" for the loading row.
std::vector<std::string> titles(const RestoreList& list)
{
    std::vector<std::string> shown;
    // The loading row carries no backup, and that is what sets it apart here.
    for (const auto& row : list.model.items())
        shown.push_back(row->backup ? row->backup->title : "…");
    return shown;
}

class BackupList : public qoru::vael::ui::testing::BackupPageBench {
protected:
    void SetUp() override
    {
        BackupPageBench::SetUp();
        // A fatal failure inside `build()` only leaves `build()` itself. The macro makes `SetUp`
        // stop too, so the list is not created from a flow that was never made.
        ASSERT_NO_FATAL_FAILURE(build());
        list = std::make_unique<RestoreList>(dialog_resources(), *restoreFlow);
        list->setBounds(0, 0, 682, 600);
    }
    void TearDown() override
    {
        // The list uses `*restoreFlow`, so it goes before the base class is torn down.
        list.reset();
        BackupPageBench::TearDown();
    }
    // Waits until no page is asked for and none is waiting to be.
    bool settled()
    {
        // Reading the flag once is not enough: between two pages it can be false while the request
        // for the next one is still a posted message. Pumping between the two reads lets such a
        // request start, and the second read then sees it.
        return pump_until([&] { return !list->loading.value() && pump_posted() && !list->loading.value(); });
    }

    std::unique_ptr<RestoreList> list;
};

TEST_F(BackupList, LoadsTheNextPageAtOnceWhenTheFirstDoesNotFillTheList)
{
    // Three backups at two per page need two requests, and two rows do not fill a list 600 high.
    // The second request therefore has to come without any scrolling.
    cloud.setBackupPageSize(2);
    addBackups(3);
    list->populateList();
    // The loading row is there as soon as `populateList()` returns, before any answer has arrived.
    EXPECT_EQ(titles(*list), std::vector<std::string> { "…" });
    EXPECT_TRUE(list->loading.value());
    ASSERT_TRUE(pump_until([&] { return titles(*list).size() == 3 && !list->loading.value(); }));
    EXPECT_EQ(titles(*list), (std::vector<std::string> { "Set 3", "Set 2", "Set 1" })) << "newest first";
    EXPECT_TRUE(list->hasBackups.value());
    EXPECT_EQ(listRequests(), 2u);
}

TEST_F(BackupList, AnAccountWithoutBackupsEndsEmptyAndNotLoading)
{
    // The account does have backups, but of the dravik-vx family, and these do not appear in this
    // list. It must end up just as empty as it would with no backups at all.
    addBackups(2, "dravik-vx");
    list->populateList();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(titles(*list).empty());
    EXPECT_FALSE(list->hasBackups.value());
}

TEST_F(BackupList, AFailedSecondPageKeepsTheFirstAndAsksForNothingMore)
{
    // The two scripted replies answer the first and the second request in turn. `next-timestamp`
    // says that more backups follow, which is what makes the list ask for a second page.
    cloud.productApi().script("POST", "/vael-backup/list",
        ScriptedReply::json(200,
            R"({"backups":[{"title":"Set 5","product-family":"brantor-vx","timestamp":50},)"
            R"({"title":"Set 4","product-family":"brantor-vx","timestamp":40}],"next-timestamp":40})"));
    cloud.productApi().script("POST", "/vael-backup/list", ScriptedReply::json(500, R"({"error":"down"})"));
    list->populateList();
    // Waiting for the flag alone could end between the two pages, so the number of requests is
    // part of the condition.
    ASSERT_TRUE(pump_until([&] { return listRequests() >= 2 && !list->loading.value(); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(titles(*list), (std::vector<std::string> { "Set 5", "Set 4" })) << "the loading row is gone";
    // Asks for more by hand, as scrolling to the end might. After a failure this must not send a
    // request, so the count stays at 2.
    list->tryToLoadMore();
    pump_posted();
    EXPECT_EQ(listRequests(), 2u);
    // Events have to be flushed before `tracked()` can find them.
    EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
    EXPECT_FALSE(AppTestEnvironment::get().tracked(analytics::error_restore_fetch).empty());
}

TEST_F(BackupList, APageOfAnEarlierLoadNeverLandsInTheNewList)
{
    addBackups(2);
    ScriptedReply late = ScriptedReply::json(
        200, R"({"backups":[{"title":"Late","product-family":"brantor-vx","timestamp":7}]})");
    // The delay keeps the first page on its way while the list is loaded again. If it were taken
    // for the new load, "Late" would show up among the titles.
    late.delay = 600ms;
    cloud.productApi().script("POST", "/vael-backup/list", late);
    list->populateList();
    // Makes sure the first request has reached the service, and so has taken the scripted reply,
    // before the second load starts. Otherwise the second load could be the one to get "Late".
    ASSERT_TRUE(cloud.productApi().waitForRequests(1, 5s));
    list->populateList(); // opened again while the first page is still on its way
    ASSERT_TRUE(pump_until([&] { return titles(*list).size() == 2; }));

    // A request answered after the late one: once its answer is in, the late page has been handled.
    ScriptedReply later = ScriptedReply::json(200, R"({"backups":[]})");
    // Sent after the late request and held twice as long, 1200 ms against 600 ms, so its answer
    // comes in last.
    later.delay = 1200ms;
    cloud.productApi().script("POST", "/vael-backup/list", later);
    // This request goes through the flow directly with a callback of its own, so its empty answer
    // does not touch the list being checked.
    bool marker = false;
    restoreFlow->getListOfBackups(
        0, [&](std::exception_ptr, std::vector<Restore::Item>, unsigned long long) { marker = true; });
    ASSERT_TRUE(pump_until([&] { return marker; }));
    pump_posted();
    EXPECT_EQ(titles(*list), (std::vector<std::string> { "Set 2", "Set 1" }));
    EXPECT_FALSE(list->loading.value());
}

TEST_F(BackupList, AClickReportsTheBackupAndLeavesNoRowSelected)
{
    addBackups(1);
    list->populateList();
    ASSERT_TRUE(settled());
    std::vector<std::string> chosen;
    const auto connection
        = list->backupSelected.connect([&](Restore::Item item) { chosen.push_back(item.title); });
    // Calls the model's selection handler, which is where a click on the first row would arrive.
    // The report comes within the call, so nothing is pumped.
    list->model.selection(
        juce::SparseSet<int>(RestoreList::BackupItemListViewModel::makeSingleRowSelection(0)));
    EXPECT_EQ(chosen, std::vector<std::string> { "Set 1" });
    // The row is deselected again once it has been reported, and -1 stands for no selection.
    EXPECT_EQ(list->model.singleSelectedRow(), -1);
}

// Builds the detail page alone, without the panel around it. The page only asks for a confirmation
// through `settings->prompt`, so the test has to connect to that signal and call the function it
// receives.
class BackupDetail : public qoru::vael::ui::testing::BackupPageBench {
protected:
    void SetUp() override
    {
        BackupPageBench::SetUp();
        ASSERT_NO_FATAL_FAILURE(build());
        detail = std::make_unique<RestoreDetail>(dialog_resources(), *settings, *restoreFlow);
        detail->setBounds(0, 0, 682, 738);
    }
    void TearDown() override
    {
        detail.reset();
        BackupPageBench::TearDown();
    }
    // The account's backups on the service.
    std::vector<qoru::sim::SimCloud::Backup> mine() const
    {
        // The service keeps the backups of its accounts together, so they are filtered by the
        // signed-in one.
        std::vector<qoru::sim::SimCloud::Backup> found;
        for (const auto& backup : cloud.backups())
            if (backup.userId == accountId())
                found.push_back(backup);
        return found;
    }

    std::unique_ptr<RestoreDetail> detail;
};

TEST_F(BackupDetail, ShowsTheFamilyAndClearsItForAnUnknownOne)
{
    detail->show({ "Sunday Set", "dravik-vx", 1646485629 });
    EXPECT_EQ(detail->header.label.getText(), "Sunday Set");
    EXPECT_EQ(detail->productLabel.getText(), "Product: Dravik VX");
    EXPECT_TRUE(detail->productImage.getImage().isValid());
    EXPECT_EQ(detail->createdLabel.getText().toStdString(), "Created: " + timestamp_to_string(1646485629));

    // A known family is shown first on purpose: a page that just skipped unknown families would
    // still show the Dravik text and picture here.
    detail->show({ "Old Rig", "brantor-pw", 1646485630 });
    EXPECT_EQ(detail->productLabel.getText(), "") << "not the product of the backup shown before";
    EXPECT_FALSE(detail->productImage.getImage().isValid());
}

TEST_F(BackupDetail, AsksBeforeDeletingAndDeletesOnConfirmation)
{
    addBackups(1);
    const auto stored = mine();
    ASSERT_EQ(stored.size(), 1u);
    // The page gets the values as the service stored them, so the delete request names a backup
    // that really exists.
    detail->show({ stored[0].title, stored[0].productFamily, stored[0].timestamp });
    std::vector<Settings::Prompt> prompts;
    std::function<void()> confirm;
    // The prompt carries the function that does the work. Keeping it instead of calling it lets
    // the test look at the service before and after the confirmation.
    const auto connection = settings->prompt.connect([&](Settings::Prompt prompt, std::function<void()> go) {
        prompts.push_back(std::move(prompt));
        confirm = std::move(go);
    });
    detail->deleteButton.triggerClick();
    pump_posted();
    // Stops the test here if nothing was asked, because the lines below index into the list.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].title, "Are you sure you\nwant to delete?");
    EXPECT_EQ(prompts[0].action, "Delete");
    EXPECT_EQ(
        prompts[0].message.getText(), "This action cannot be undone.\nSet 1\nwill be permanently erased.");
    EXPECT_EQ(mine().size(), 1u) << "nothing before the confirmation";

    bool removed = false;
    // An empty exception pointer means success. A failed delete leaves `removed` false, so the
    // wait below would run out and fail the test.
    const auto finished
        = restoreFlow->removeFinished.connect([&](std::exception_ptr error) { removed = !error; });
    confirm();
    ASSERT_TRUE(pump_until([&] { return removed; }));
    EXPECT_TRUE(mine().empty());
}

TEST(BoldNameMessage, IsBoldExactlyOverANameOutsideAscii)
{
    // Two of the characters take several bytes in UTF-8, so the name is 13 bytes but 10 characters
    // long. A bold range counted in bytes would reach three characters too far, into "After".
    const std::string name = "Caf\xc3\xa9 \xe2\x99\xaa Set"; // "Café ♪ Set"
    const juce::AttributedString text = RestoreDetail::bold_name_message("Before", name, "After");
    EXPECT_EQ(text.getText(), juce::String::fromUTF8("Before\nCaf\xc3\xa9 \xe2\x99\xaa Set\nAfter"));
    // "Before" is 6 characters and the line break is one more.
    const int start = 7;
    const int length = juce::String::fromUTF8(name.c_str()).length();
    int boldCharacters = 0;
    for (int i = 0; i < text.getNumAttributes(); ++i) {
        const auto& attribute = text.getAttribute(i);
        // The name is recognised by its colour, and the range and font are then checked on those
        // parts.
        const bool bold = attribute.colour == spec::settings::prompt_message_bold_color;
        if (bold) {
            EXPECT_EQ(attribute.range.getStart(), start);
            EXPECT_EQ(attribute.range.getLength(), length);
            EXPECT_EQ(attribute.font, spec::settings::prompt_message_bold_font());
            boldCharacters += attribute.range.getLength();
        }
    }
    // Without this sum the test would pass when nothing is bold, since the checks in the loop
    // would never run. A second bold part would make the sum too large.
    EXPECT_EQ(boldCharacters, length);
}

// Builds the whole panel with its list and detail page, so the tests can follow the user from one
// to the other. Setting `settings->category` opens the page and thereby starts the loading of the
// list.
class BackupPage : public qoru::vael::ui::testing::BackupPageBench {
protected:
    void SetUp() override
    {
        BackupPageBench::SetUp();
        ASSERT_NO_FATAL_FAILURE(build());
        // The page works on the settings and on both flows, which the base class and `build()`
        // have to provide first.
        page = std::make_unique<BackupRestorePanel>(*settings, dialog_resources(), *backupFlow, *restoreFlow);
        page->setBounds(0, 0, 682, 738);
    }
    void TearDown() override
    {
        page.reset();
        BackupPageBench::TearDown();
    }
    BackupRestorePanel::ListMode listMode() const { return page->listSwitcher.current.value(); }

    // Opens the page on two backups, then the detail page of the newest ("Set 2"). The page's
    // prompts from then on land in `confirm`, which confirms them.
    void openTheNewestBackup()
    {
        // The backups are added before the page opens, because opening it is what loads the list.
        addBackups(2);
        settings->category.set(Settings::Category::BackupAndRestore);
        ASSERT_TRUE(pump_until([&] { return titles(page->restoreList).size() == 2; }));
        // The connection is kept in a member so that prompts still reach `confirm` after this
        // function has returned.
        asked = settings->prompt.connect(
            [this](Settings::Prompt, std::function<void()> go) { confirm = std::move(go); });
        // The newest backup comes first, so row 0 is "Set 2".
        page->restoreList.model.selection(RestoreList::BackupItemListViewModel::makeSingleRowSelection(0));
        // These assertions only leave this function. Callers wrap it in `ASSERT_NO_FATAL_FAILURE`
        // to stop as well.
        ASSERT_EQ(page->pageSwitcher.current.value(), BackupRestorePanel::Mode::Detail);
        ASSERT_EQ(page->restoreDetail.header.label.getText(), "Set 2");
    }

    std::unique_ptr<BackupRestorePanel> page;
    std::function<void()> confirm;
    // Declared after `confirm`, so it is destroyed before the function object that its handler
    // writes to.
    ScopedConnection asked;
};

TEST_F(BackupPage, OpeningShowsTheSpinnerThenTheEmptyStateOrTheList)
{
    settings->category.set(Settings::Category::BackupAndRestore);
    // The spinner shows as soon as the category is set, before any answer, so neither the empty
    // state nor an old list appears first.
    EXPECT_EQ(listMode(), BackupRestorePanel::ListMode::Spinner);
    ASSERT_TRUE(pump_until([&] { return listMode() == BackupRestorePanel::ListMode::NoBackups; }));
    EXPECT_TRUE(page->createButton.isEnabled()) << "signed in and connected";

    addBackups(2);
    // Goes to another category first, so that coming back counts as opening the page again.
    settings->category.set(Settings::Category::General);
    settings->category.set(Settings::Category::BackupAndRestore);
    EXPECT_EQ(listMode(), BackupRestorePanel::ListMode::Spinner) << "every opening reloads";
    ASSERT_TRUE(pump_until([&] { return listMode() == BackupRestorePanel::ListMode::List; }));
}

TEST_F(BackupPage, ADeleteOnTheDetailPageReturnsToTheReloadedList)
{
    ASSERT_NO_FATAL_FAILURE(openTheNewestBackup());
    page->restoreDetail.deleteButton.triggerClick();
    pump_posted();
    // Calling an empty function object would throw, so the test stops here if no prompt came.
    ASSERT_TRUE(confirm);
    confirm();
    // Waits for both effects together: the return to the list page and the list loaded again
    // without "Set 2".
    ASSERT_TRUE(pump_until([&] {
        return page->pageSwitcher.current.value() == BackupRestorePanel::Mode::List
            && titles(page->restoreList) == std::vector<std::string> { "Set 1" };
    }));

    // "Set 1" is now in row 0. Choosing it opens the detail page again, so that the two ways back
    // can be tried: from the detail page to the list, then from the list to the general settings.
    page->restoreList.model.selection(RestoreList::BackupItemListViewModel::makeSingleRowSelection(0));
    page->restoreDetail.headerClicked().onClick();
    EXPECT_EQ(page->pageSwitcher.current.value(), BackupRestorePanel::Mode::List) << "back arrow";
    page->header.clicked().onClick();
    EXPECT_EQ(settings->category.value(), Settings::Category::General);
}

// A backup, restore or delete that fails while the detail page is shown leaves that page as it
// was, and the list is not loaded again (the root component reports the failure).
struct FailedWork {
    std::string name;
    // The request the service refuses.
    std::string method;
    std::string path;
    // Starts the work on the backup the detail page shows; the detail page's buttons ask first.
    std::function<void(Backup&, RestoreDetail&)> start;
    // True when the work waits for a confirmation, in which case the test has to call `confirm` to
    // get it going.
    bool asks;
};

// Takes its parameter through `WithParamInterface`, because `BackupPage` is already a test class.
class FailedOnTheDetailPage : public BackupPage, public ::testing::WithParamInterface<FailedWork> { };

TEST_P(FailedOnTheDetailPage, LeavesThePageAsItWas)
{
    const FailedWork& work = GetParam();
    ASSERT_NO_FATAL_FAILURE(openTheNewestBackup());
    // Counted after the page has been opened, so the requests of that first load do not matter and
    // any later one shows as a difference.
    const std::size_t loads = listRequests();

    std::exception_ptr failure;
    int finished = 0;
    // One handler serves the three signals, so the test does not need to know which kind of work
    // it started.
    const auto record = [&](std::exception_ptr error) {
        failure = error;
        ++finished;
    };
    const auto backedUp = backupFlow->backupFinished.connect(record);
    const auto restored = restoreFlow->restoreFinished.connect(record);
    const auto removed = restoreFlow->removeFinished.connect(record);
    // Scripted once the backup is open and before the work starts, so that the refusal meets the
    // request of the work itself.
    cloud.productApi().script(work.method, work.path, ScriptedReply::json(500, "{}"));
    work.start(*backupFlow, page->restoreDetail);
    if (work.asks) {
        pump_posted();
        ASSERT_TRUE(confirm) << "nothing asked";
        confirm();
    }
    ASSERT_TRUE(pump_until([&] { return finished > 0; }, 30s)) << "the work never ended";
    // Lets the page handle what the finished work has posted. Checked too early, a wrong change of
    // page or a new load could be missed.
    pump_posted();
    // A set exception pointer means the work failed as planned. Without this check the test could
    // pass on work that had succeeded.
    EXPECT_TRUE(failure) << "the work succeeded";
    EXPECT_EQ(page->pageSwitcher.current.value(), BackupRestorePanel::Mode::Detail);
    EXPECT_EQ(page->restoreDetail.header.label.getText(), "Set 2");
    EXPECT_EQ(listRequests(), loads) << "the list was loaded again";
}

// The backup is started on the flow directly and asks nothing, while restore and delete go through
// the buttons of the detail page and wait for the prompt.
INSTANTIATE_TEST_SUITE_P(BackupPage, FailedOnTheDetailPage,
    ::testing::Values(FailedWork { "Backup", "POST", "/vael-backup/save",
                          [](Backup& backup, RestoreDetail&) { backup.backup("Failing"); }, false },
        FailedWork { "Restore", "GET", "/vael-backup/backup/",
            [](Backup&, RestoreDetail& detail) { detail.restoreButton.triggerClick(); }, true },
        FailedWork { "Delete", "DELETE", "/vael-backup/backup/",
            [](Backup&, RestoreDetail& detail) { detail.deleteButton.triggerClick(); }, true }),
    [](const ::testing::TestParamInfo<FailedWork>& row) { return row.param.name; });

// A delete that succeeds after the user went back to the list leaves the list as it is: it is not
// loaded again, and the list page stays.
TEST_F(BackupPage, ADeleteFinishingAfterTheUserWentBackReloadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(openTheNewestBackup());
    auto slow = ScriptedReply::empty(204);
    // Holds the answer back long enough for the user to leave the detail page while the delete is
    // still running.
    slow.delay = 600ms;
    cloud.productApi().script("DELETE", "/vael-backup/backup/", slow);
    bool removed = false;
    const auto finished
        = restoreFlow->removeFinished.connect([&](std::exception_ptr error) { removed = !error; });
    page->restoreDetail.deleteButton.triggerClick();
    pump_posted();
    ASSERT_TRUE(confirm);
    confirm();
    // Goes back after confirming and before the answer, which is the order this test is about.
    page->restoreDetail.headerClicked().onClick();
    ASSERT_EQ(page->pageSwitcher.current.value(), BackupRestorePanel::Mode::List);
    // Counted after going back, so a request made by the return itself would not be mistaken for
    // one caused by the finished delete.
    const std::size_t loads = listRequests();

    ASSERT_TRUE(pump_until([&] { return removed; }));
    pump_posted();
    EXPECT_EQ(page->pageSwitcher.current.value(), BackupRestorePanel::Mode::List);
    EXPECT_EQ(listRequests(), loads) << "the list was loaded again";
    // "Set 2" is still listed although its delete was reported as done, which confirms that the
    // rows were left alone.
    EXPECT_EQ(titles(page->restoreList), (std::vector<std::string> { "Set 2", "Set 1" }));
}

TEST_F(BackupPage, SigningOutDisablesCreatingABackup)
{
    account->logout();
    // The sign-out may take a few messages to reach the button, so its state is waited for and not
    // read at once.
    ASSERT_TRUE(pump_until([&] { return !page->createButton.isEnabled(); }));
}

} // namespace
