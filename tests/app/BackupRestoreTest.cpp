// SPDX-License-Identifier: GPL-3.0-or-later
// The cloud backup and restore workflows on the real connection manager with simulated amplifiers,
// and the real account model and cloud client against the local cloud services.
#include "app/Backup.h"
#include "app/BackupRestoreUtil.h"
#include "app/Restore.h"

#include "../platform/ScratchDirectory.h"
#include "AmpBench.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "Recorders.h"
#include "TestAccount.h"
#include "amp/SimPresetBank.h"
#include "app/BrowserLauncher.h"
#include "app/TalsenConnect.h"
#include "cloud/ClientConfig.h"
#include "device/VaelDeviceBase.h"
#include "device/VaelDeviceConnectionManager.h"
#include "device_types/BackupRestoreState.h"
#include "model/SignalChainModel.h"
#include "platform/MemoryKeychainBackend.h"
#include "toolkit/components/ExceptionMessage.h"

#include <cpprest/http_client.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace qoru::vael::ui {
namespace {

using namespace std::chrono_literals;
using interface::BackupRestoreState;
using sim::AmpModel;
using testing::AppTestEnvironment;
using testing::Counted;
using testing::Emissions;
using testing::pump_posted;
using testing::pump_until;
using testing::RedirectingBrowser;
using Amp = sim::SimAmp::Plugged<sim::NormalModeAmp>;

// What the callbacks of one workflow call received: the error texts ("" for success), and whether
// each came on the message thread.
struct Results {
    // The returned function holds a plain pointer to this object, so the Results must outlive each
    // workflow call that was given it. Calls append in order of arrival, which is how a second,
    // unwanted report shows up.
    std::function<void(std::exception_ptr)> callback()
    {
        return [this](std::exception_ptr error) {
            // Sticky: one call off the message thread turns this false, and later calls cannot
            // turn it true again.
            onMessageThread
                = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            texts.push_back(get_exception_message(error));
        };
    }
    // Pumps the message loop until at least `count` calls have come. It returns as soon as the
    // count is reached, so a test that wants exactly one call must pump once more and then check
    // the size.
    bool arrived(std::size_t count = 1)
    {
        return pump_until([&] { return texts.size() >= count; });
    }

    // In order of arrival, one entry per call.
    std::vector<std::string> texts;
    bool onMessageThread = true;
};

// `text` is `expected`, or begins with it when it ends in "*".
bool matches(const std::string& text, const std::string& expected)
{
    // The empty check has to come first, because back() on an empty string is undefined. An
    // expected "" therefore matches only an empty text. For "Request did not succeed. 500*" the
    // star is cut off and rfind at position 0 accepts a text only if it starts with the rest.
    if (!expected.empty() && expected.back() == '*')
        return text.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    return text == expected;
}

// Every backup and restore state one facade publishes, from any thread.
class FacadeStates {
public:
    // `facade` must not be null: it is dereferenced at once to subscribe. States published before
    // this point are not recorded, so make the recorder before the action whose states are to be
    // counted.
    explicit FacadeStates(std::shared_ptr<interface::VaelDeviceBase> facade)
        : facade_(std::move(facade))
    {
        // `this` is also the key under which the destructor unsubscribes.
        facade_->observable().subscribeBackupRestoreState(this, [this](const BackupRestoreState& state) {
            // The device side may publish from another thread while the test thread counts.
            std::lock_guard lock(mutex_);
            states_.push_back(state);
        });
    }
    // The subscribed function uses mutex_ and states_, so it is taken off the facade before those
    // members are destroyed.
    ~FacadeStates() { facade_->observable().unsubscribe(this); }

    std::size_t count(std::int32_t operation, std::int32_t status) const
    {
        std::lock_guard lock(mutex_);
        std::size_t found = 0;
        for (const auto& state : states_)
            found += state.operation == operation && state.status == status ? 1 : 0;
        return found;
    }
    // How many times the operation has ended, in success or failure. It must not hold the lock
    // itself, since count() takes the same non-recursive mutex.
    std::size_t terminal(std::int32_t operation) const
    {
        return count(operation, BackupRestoreState::Succeeded) + count(operation, BackupRestoreState::Failed);
    }
    // Sends a state through the facade's own observable, so workflows subscribed there see it like
    // a real one. This recorder sees it too: published states add to count() and terminal().
    void publish(std::int32_t operation, std::int32_t status, std::string message = {})
    {
        facade_->observable().notifyBackupRestoreState(
            BackupRestoreState { operation, status, std::move(message) });
    }

private:
    // Shared ownership keeps the facade alive after its amplifier is unplugged, so late states can
    // still be counted and the destructor can still unsubscribe.
    std::shared_ptr<interface::VaelDeviceBase> facade_;
    // Mutable because count() is const and still has to lock.
    mutable std::mutex mutex_;
    std::vector<BackupRestoreState> states_;
};

// Simulated amplifiers, a signed-in account of the test's own on the local services, and the two
// workflows writing into a private folder of the test's own, which must be empty at the end.
class CloudBench : public testing::AmpBench {
public:
    // Takes the amplifier off the bus without waiting for the disconnection.
    void pullOut(const Amp& amp) { usb.unplug(amp); }
    // A disconnection report of an amplifier that is not the connected one.
    void reportAnotherDisconnection()
    {
        auto other = infoOf(AmpModel::BrantorVX25);
        // Same amplifier information except for the product id, so a workflow must compare
        // identities to see that this report is not about its own amplifier.
        other.productId += 1;
        manager->observable().notifyOnDisconnection(other);
    }

    void SetUp() override
    {
        AmpBench::SetUp();
        // An account of this run of the test alone: the service keeps every backup for the process.
        static int runs = 0;
        // The test's name and a counter that grows with each set-up make the account id, so a test
        // repeated within one process starts with no stored backups.
        cloud.setAccountId("backups-"
            + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-"
            + std::to_string(++runs));
        // The services are shared by the whole run, so the page size is put back here for tests
        // that follow one that changed it.
        cloud.setBackupPageSize(10);
        cloud.productApi().clearScripts();
        // requestsTo() counts from here on; without this, requests of earlier tests would be
        // included.
        cloud.productApi().clearRequests();
        // Both workflows share one folder, so leftovers() covers both. The options are handed over
        // in build(), so a test that changes them must do so before that call.
        backupOptions.folder = restoreOptions.folder = folder();

        // `browser` is null until this line passes it on to be set; signIn() reads the redirect
        // through it, so the account has to be made first.
        account = std::make_unique<TalsenConnect>(testing::headless_desktop(browser));
    }

    void TearDown() override
    {
        // The workflows were made from references to the device state, the manager and the
        // account, so they go before any of these.
        backupFlow.reset();
        restoreFlow.reset();
        AmpBench::TearDown();
        account.reset();
        // Lets work that is already posted run before the folder is counted.
        pump_posted();
        EXPECT_EQ(leftovers(), 0u) << "a temporary file was left behind";
    }

    // A subfolder rather than the scratch folder itself, so that the workflows have to create it,
    // or a test can prepare it with permissions of its own.
    std::filesystem::path folder() const { return scratch.path() / "transfers"; }
    // What is in the workflows' folder (which they make when they first need it).
    std::size_t leftovers() const
    {
        // With an error code the iterator does not throw when the folder does not exist; that case
        // counts as empty. Only direct entries are counted, so a subfolder is one however much it
        // holds.
        std::error_code missing;
        std::filesystem::directory_iterator entries(folder(), missing);
        return missing ? 0 : static_cast<std::size_t>(std::distance(entries, {}));
    }

    // login() comes first, because authenticate() is given the redirect the browser then holds.
    // The signed-in state arrives later, through the message loop.
    void signIn()
    {
        account->login();
        account->authenticate(browser->redirect);
        ASSERT_TRUE(pump_until([&] { return account->loggedIn.value(); }));
    }

    // Signs in and makes the two workflows.
    void build()
    {
        // A failed ASSERT leaves only the function it stands in. Wrapping the call passes the
        // failure on, here and in the tests that call build() in the same way.
        ASSERT_NO_FATAL_FAILURE(signIn());
        // deviceState is dereferenced here, so start() or connect() must have run before build().
        backupFlow = std::make_unique<Backup>(*deviceState, *manager, *account, backupOptions);
        restoreFlow = std::make_unique<Restore>(*deviceState, *manager, *account, restoreOptions);
    }

    // Plugs an amplifier in and waits until it is synchronised. It returns a value, so it can use
    // EXPECT but not ASSERT: after a failure the test goes on with the handle.
    Amp connect(AmpModel model, sim::PresetFill presets = sim::PresetFill::Factory)
    {
        sim::SimAmp::PlugOptions options;
        options.amp.presets = presets;
        auto amp = usb.plug(model, options);
        // The first connect() of a test starts the application side with the amplifier already
        // plugged in; later calls find it running and only plug.
        if (!deviceState)
            start();
        EXPECT_TRUE(waitSynchronised(model));
        return amp;
    }

    // Unlike pullOut(), returns only after the application side has noticed that the amplifier is
    // gone.
    void unplug(const Amp& amp)
    {
        usb.unplug(amp);
        ASSERT_TRUE(waitDisconnected());
    }

    // Null when no amplifier is connected, since the manager gives out a weak pointer;
    // FacadeStates needs one that is connected.
    std::shared_ptr<interface::VaelDeviceBase> facade() const { return manager->currentVaelDevice().lock(); }

    // A backup of the connected amplifier, waited for; its timestamp.
    std::uint64_t backUp(const std::string& title = "Stage rig")
    {
        Results done;
        backupFlow->backup(title, done.callback());
        EXPECT_TRUE(done.arrived());
        EXPECT_EQ(done.texts, (std::vector<std::string> { "" }));
        // stored() lists the oldest first, so the last entry is the backup just made. With nothing
        // stored the result is 0, and calling back() on an empty vector is avoided.
        const auto own = stored();
        return own.empty() ? 0 : own.back().timestamp;
    }

    // The backups the service keeps for this test's account, oldest first.
    std::vector<sim::SimCloud::Backup> stored() const
    {
        std::vector<sim::SimCloud::Backup> own;
        for (auto& backup : cloud.backups())
            if (backup.userId == cloud.accountId())
                own.push_back(backup);
        return own;
    }

    // A backup of the connected amplifier made through a workflow of its own folder; its timestamp.
    std::uint64_t backUpElsewhere()
    {
        // Declared before the workflow that uses it, so the folder is removed after that workflow
        // is destroyed.
        qoru::testing::ScratchDirectory other { "vael-backup-other" };
        Backup::Options options;
        options.folder = other.path();
        Backup elsewhere(*deviceState, *manager, *account, options);
        Results done;
        elsewhere.backup("Elsewhere", done.callback());
        EXPECT_TRUE(done.arrived());
        EXPECT_EQ(done.texts, (std::vector<std::string> { "" }));
        const auto own = stored();
        return own.empty() ? 0 : own.back().timestamp;
    }

    // Restores `timestamp` onto an amplifier that answers slowly, and waits until the facade has
    // started (the step subscribes before the facade publishes its started state), so the step then
    // waits on its cloud thread for seconds.
    void restoreSlowly(const Amp& amp, std::uint64_t timestamp, const FacadeStates& states, Results& done)
    {
        // Set only now, after the backup to be restored was made at full speed.
        amp.amp->setAnswerDelay(40ms);
        restoreFlow->restore(timestamp, done.callback());
        // Expects exactly one started state, so `states` must be a recorder that has seen no
        // earlier restore.
        ASSERT_TRUE(pump_until(
            [&] { return states.count(BackupRestoreState::Restore, BackupRestoreState::Started) == 1; }));
    }

    // Starts a backup whose upload the service answers only after `delay`, and waits until the
    // upload has arrived there.
    void backUpSlowly(std::chrono::milliseconds delay, Results& done)
    {
        // A 204 counts as success for the workflow: once the delay is over, an undisturbed backup
        // reports "".
        auto slow = sim::ScriptedReply::empty(204);
        slow.delay = delay;
        cloud.productApi().script("POST", "/vael-backup/save", slow);
        backupFlow->backup("Uploading", done.callback());
        // Requests are counted from set-up, so the test must not have uploaded anything before
        // this call.
        ASSERT_TRUE(pump_until([&] { return requestsTo("POST", "/vael-backup/save") == 1; }));
    }

    // The path is matched by its beginning: "/vael-backup/backup" also finds a fetch of
    // "/vael-backup/backup/1234". Only requests since set-up count.
    std::size_t requestsTo(const std::string& method, const std::string& pathPrefix) const
    {
        std::size_t found = 0;
        for (const auto& request : cloud.productApi().requests())
            found += request.method == method && request.path.rfind(pathPrefix, 0) == 0 ? 1 : 0;
        return found;
    }

    // The fetch reply of a stored backup, as the product API sends it.
    static std::string fetchReply(const sim::SimCloud::Backup& backup)
    {
        // A scripted reply replaces the service's own, so it has to carry the real title, family
        // and data for the restore to get past the fetch.
        return nlohmann::json {
            { "title", backup.title }, { "product-family", backup.productFamily },
            { "timestamp", backup.timestamp }, { "data", backup.data }
        }.dump();
    }

    // One set of services for the whole test process. Settings changed here outlast the test
    // unless set-up or the test itself puts them back.
    sim::SimCloud& cloud = AppTestEnvironment::get().services();
    qoru::testing::ScratchDirectory scratch { "vael-backup-test" };
    Backup::Options backupOptions;
    Restore::Options restoreOptions;
    // Not owned here; set while the account is made.
    RedirectingBrowser* browser = nullptr;
    std::unique_ptr<TalsenConnect> account;
    std::unique_ptr<Backup> backupFlow;
    std::unique_ptr<Restore> restoreFlow;
};

// --- End to end ---

TEST_F(CloudBench, ABackupRestoredOntoAnotherAmplifierGivesItEveryPreset)
{
    // The two amplifiers are different models of one family, which is what lets the backup of the
    // first go onto the second.
    const auto first = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    Emissions<std::exception_ptr> backedUp(backupFlow->backupFinished);
    Counted requested(backupFlow->backupRequested);
    // Only emits the request signal, for a user interface to ask for a title; the upload check
    // below shows that no backup has begun.
    backupFlow->startBackup();
    EXPECT_EQ(requested.count, 1);
    EXPECT_EQ(requestsTo("POST", "/vael-backup/save"), 0u);

    backupFlow->backup("Before the gig");
    ASSERT_TRUE(pump_until([&] { return !backedUp.calls.empty(); }));
    EXPECT_EQ(get_exception_message(std::get<0>(backedUp.calls[0])), "");
    const auto own = stored();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].title, "Before the gig");
    EXPECT_EQ(own[0].productFamily, "brantor-vx");

    ASSERT_NO_FATAL_FAILURE(unplug(first));
    // Starts with empty presets, so any preset that matches the first amplifier's afterwards must
    // have come from the restore.
    const auto second = connect(AmpModel::BrantorVX50, sim::PresetFill::Empty);
    std::vector<Restore::Item> listed;
    // Position 0 asks for the first page.
    restoreFlow->getListOfBackups(
        0, [&](std::exception_ptr error, std::vector<Restore::Item> items, unsigned long long) {
            EXPECT_EQ(get_exception_message(error), "");
            listed = items;
        });
    // On an error the list stays empty and this wait fails, so listed[0] is not read from an empty
    // vector.
    ASSERT_TRUE(pump_until([&] { return !listed.empty(); }));
    ASSERT_EQ(listed[0].title, "Before the gig");
    // The list shows when the backup was made: its timestamp is seconds since 1970, so it reads
    // as today's date rather than one far in the future.
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));
    // Allows a minute ahead and ten minutes behind. A timestamp in milliseconds would be about a
    // thousand times `now` and fail here.
    EXPECT_LE(listed[0].timestamp, now + 60);
    EXPECT_GE(listed[0].timestamp + 600, now);

    std::vector<std::string> order;
    Counted started(restoreFlow->restoreStarted);
    Emissions<std::exception_ptr> restored(restoreFlow->restoreFinished);
    restoreFlow->restore(listed[0].timestamp);
    ASSERT_TRUE(pump_until([&] { return !restored.calls.empty(); }));
    EXPECT_EQ(started.count, 1);
    EXPECT_EQ(get_exception_message(std::get<0>(restored.calls[0])), "");
    // `first` is unplugged by now, but its handle still gives access to the presets it held.
    for (int slot = 0; slot < 60; ++slot) {
        // Parsed into models, so that the comparison is about the signal chain and not about the
        // text of the document.
        const model::SignalChainModel original(
            nlohmann::json::parse(first.amp->presetDocument(slot)), interface::Device::BrantorVX);
        const model::SignalChainModel copy(
            nlohmann::json::parse(second.amp->presetDocument(slot)), interface::Device::BrantorVX);
        EXPECT_TRUE(copy.isEqual(original, true)) << "slot " << slot;
        // Compared on their own, beside the model comparison, so that a preset restored with an
        // effect switched the wrong way is reported.
        EXPECT_EQ(qoru::sim::SimPresetBank::bypassStatesOf(second.amp->presetDocument(slot)),
            qoru::sim::SimPresetBank::bypassStatesOf(first.amp->presetDocument(slot)))
            << "slot " << slot;
    }
}

// --- Backup failures ---

struct BackupCase {
    const char* name;
    // When false the amplifier handle stays empty, so such a row must have no hooks that use it
    // and must not ask for a retry.
    bool connected;
    // Before the request, with the amplifier connected when `connected`.
    void (*arrange)(CloudBench& bench, const Amp& amp);
    // Right after the request.
    void (*meanwhile)(CloudBench& bench, const Amp& amp);
    // What the callback gets: "" for success; a text ending in "*" matches as a prefix.
    const char* expected;
    // The workflow is idle again: a backup afterwards succeeds.
    bool retry;
    // Long enough not to matter in rows that leave it alone; only a row about the time-out
    // shortens it.
    std::chrono::milliseconds dumpTimeout = 20s;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes of
// the struct.
void PrintTo(const BackupCase& c, std::ostream* out)
{
    *out << c.name;
}

class BackupOutcome : public CloudBench, public ::testing::WithParamInterface<BackupCase> {
public:
    // The dump's file, replaced by a folder: the model cannot put the finished dump there.
    void blockTheDump()
    {
        // Needs the entry the workflow makes as soon as a backup is asked for, so it is called
        // right after the request, while the slow amplifier has not yet let the dump be written.
        for (const auto& own : std::filesystem::directory_iterator(folder())) {
            std::filesystem::remove_all(own.path());
            // The inner folder keeps the replacement from being empty, so it cannot simply be
            // replaced by a file.
            std::filesystem::create_directories(own.path() / "data");
        }
    }
};

// Runs one row: arrange, request, disturb, then check the single report, the stored backups and
// the folder.
TEST_P(BackupOutcome, ReportsOnceOnTheMessageThreadAndCleansUp)
{
    const auto& c = GetParam();
    // Before build(), which hands the options to the workflow.
    backupOptions.dumpTimeout = c.dumpTimeout;
    Amp amp;
    if (c.connected)
        amp = connect(AmpModel::BrantorVX25);
    else
        start();
    ASSERT_NO_FATAL_FAILURE(build());
    if (c.arrange)
        c.arrange(*this, amp);

    Results done;
    backupFlow->backup("Nightly", done.callback());
    // Runs before the message loop is pumped again, so the workflow cannot yet have reported
    // through it.
    if (c.meanwhile)
        c.meanwhile(*this, amp);
    ASSERT_TRUE(done.arrived());
    // arrived() stops at the first report; pumping once more gives a second one the chance to show
    // up before the size is checked.
    pump_posted();
    ASSERT_EQ(done.texts.size(), 1u);
    EXPECT_TRUE(done.onMessageThread);
    const std::string expected = c.expected;
    EXPECT_TRUE(matches(done.texts[0], expected)) << done.texts[0];
    // A failed backup must store nothing; a successful one stores exactly one.
    EXPECT_EQ(stored().size(), expected.empty() ? 1u : 0u);
    // Checked while the workflow still exists, so the files must be gone when the result is
    // reported and not just when the workflow is destroyed.
    EXPECT_EQ(leftovers(), 0u);

    if (c.retry) {
        // Undoes what the row arranged: the slow answers here, then the scripted replies and the
        // short time-out.
        amp.amp->setAnswerDelay(0ms);
        cloud.productApi().clearScripts();
        backupOptions.dumpTimeout = 20s;
        // The time-out is given at construction, so a new workflow on the same folder replaces the
        // old one before the second backup.
        backupFlow = std::make_unique<Backup>(*deviceState, *manager, *account, backupOptions);
        backUp("Again");
    }
}

// The delays set the order of events. In DumpFailed, 400ms keeps the dump unwritten while its file
// is swapped for a folder; in DumpTooSlow the 300ms time-out ends before the first answer at
// 800ms. Retry is false where no amplifier is left to back up, and also after
// AnotherAmplifierDisconnects, which already succeeds.
INSTANTIATE_TEST_SUITE_P(Cases, BackupOutcome,
    ::testing::Values(BackupCase { "NotConnected", false, nullptr, nullptr, Backup::notConnectedText, false },
        BackupCase { "DumpFailed", true, [](CloudBench&, const Amp& amp) { amp.amp->setAnswerDelay(400ms); },
            [](CloudBench& bench, const Amp&) { static_cast<BackupOutcome&>(bench).blockTheDump(); },
            "BackupVX could not open*", true },
        BackupCase { "UploadRefused", true,
            [](CloudBench& bench, const Amp&) {
                // The reported text goes on after the status code, so the row matches only its
                // beginning.
                bench.cloud.productApi().script(
                    "POST", "/vael-backup/save", sim::ScriptedReply::json(500, "{}"));
            },
            nullptr, "Request did not succeed. 500*", true },
        BackupCase { "SameAmplifierDisconnects", true,
            [](CloudBench&, const Amp& amp) { amp.amp->setAnswerDelay(400ms); },
            [](CloudBench& bench, const Amp& amp) { bench.pullOut(amp); }, Backup::disconnectedText, false },
        BackupCase { "AnotherAmplifierDisconnects", true,
            [](CloudBench&, const Amp& amp) { amp.amp->setAnswerDelay(200ms); },
            [](CloudBench& bench, const Amp&) { bench.reportAnotherDisconnection(); }, "", false },
        BackupCase { "DumpTooSlow", true,
            // The dump begins only after the time-out, and then finds its folder gone.
            [](CloudBench&, const Amp& amp) { amp.amp->setAnswerDelay(800ms); }, nullptr,
            Backup::dumpTimedOutText, true, 300ms }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CloudBench, ASecondRequestWhileOneRunsIsRefusedAndTheFirstGoesOn)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    Results first;
    Results second;
    backupFlow->backup("First", first.callback());
    // No pumping between the two calls, so the first backup cannot have reported its end when the
    // second is asked for.
    backupFlow->backup("Second", second.callback());
    ASSERT_TRUE(first.arrived());
    ASSERT_TRUE(second.arrived());
    EXPECT_EQ(second.texts, (std::vector<std::string> { Backup::inProgressText }));
    EXPECT_EQ(first.texts, (std::vector<std::string> { "" }));
    // One stored backup with the first title shows that the refused request neither uploaded nor
    // changed the title of the running one.
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].title, "First");
}

TEST_F(CloudBench, ADisconnectionDuringTheUploadLeavesTheUploadItsOwnResult)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    Results done;
    // The service holds its answer for 1500ms, which leaves time for the disconnection to be
    // noticed while the upload is still open.
    ASSERT_NO_FATAL_FAILURE(backUpSlowly(1500ms, done));
    ASSERT_NO_FATAL_FAILURE(unplug(amp));
    ASSERT_TRUE(done.arrived());
    pump_posted();
    // During the dump the same disconnection would end the backup with an error; once the dump is
    // uploading, the amplifier is no longer needed.
    EXPECT_EQ(done.texts, (std::vector<std::string> { "" }));
}

TEST_F(CloudBench, OnlyTheStatesOfABackupEndTheDump)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    FacadeStates states(facade());
    // Holds back the real dump while the states below are published.
    amp.amp->setAnswerDelay(300ms);
    Results done;
    backupFlow->backup("Real dump", done.callback());
    // A restore's outcome on the same facade, and a started state, while the dump is not written.
    states.publish(BackupRestoreState::Restore, BackupRestoreState::Succeeded);
    states.publish(BackupRestoreState::Restore, BackupRestoreState::Failed, "not this one");
    states.publish(BackupRestoreState::Backup, BackupRestoreState::Started);
    // Gives a wrongly accepted state the chance to end the backup or start an upload before the
    // checks.
    pump_posted();
    EXPECT_TRUE(done.texts.empty());
    EXPECT_EQ(requestsTo("POST", "/vael-backup/save"), 0u);

    ASSERT_TRUE(done.arrived());
    EXPECT_EQ(done.texts, (std::vector<std::string> { "" }));
    ASSERT_EQ(stored().size(), 1u);
    // The upload carried a written dump, so it was the real completion that started it.
    EXPECT_FALSE(stored()[0].data.empty());

    // A completion after the end reaches nothing.
    states.publish(BackupRestoreState::Backup, BackupRestoreState::Succeeded);
    // A second completion, if handled, would show as another report or another upload; both counts
    // stay at one.
    pump_posted();
    EXPECT_EQ(done.texts.size(), 1u);
    EXPECT_EQ(requestsTo("POST", "/vael-backup/save"), 1u);
}

TEST_F(CloudBench, ABackupThatGoesDuringItsUploadCallsNobody)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    Results done;
    ASSERT_NO_FATAL_FAILURE(backUpSlowly(500ms, done));
    // Destroyed while the service still holds back its answer.
    backupFlow.reset();
    pump_posted();
    EXPECT_TRUE(done.texts.empty());
}

// The editor quits while a cloud request waits in a token refresh that the service does not
// answer: the workflow gives up waiting and leaves its client to the process, then the account
// model goes, as the App ends them. When the service answers at last, the request goes on to the
// backup service on its session (which must still be there).
struct StalledCase {
    std::string name;
    // Starts the request that is to stall; which workflow it uses is up to the row.
    std::function<void(CloudBench&)> start;
    std::string method;
    std::string path;
};

class QuitWhileStalled : public CloudBench, public ::testing::WithParamInterface<StalledCase> { };

TEST_P(QuitWhileStalled, TheLeftRequestStillRunsOnItsSession)
{
    const StalledCase& c = GetParam();
    const auto amp = connect(AmpModel::BrantorVX25);
    // Far shorter than the 2s stall below, so destroying a workflow gives up before the answer
    // comes.
    backupOptions.uploadPatience = restoreOptions.requestPatience = 200ms;
    // The services are the whole run's: what this test changes there goes back when it ends.
    struct Restored {
        sim::SimCloud& cloud;
        // A destructor, so the shared settings are put back even when an ASSERT leaves the test
        // early.
        ~Restored()
        {
            cloud.setTokenLifetime(3600);
            cloud.signIn().clearScripts();
        }
    } restored { cloud };
    // Tokens that are due at once: every request refreshes first.
    cloud.setTokenLifetime(0);
    ASSERT_NO_FATAL_FAILURE(build());
    // Signing in has already taken a token that is due; the normal lifetime applies to tokens
    // given out from here on.
    cloud.setTokenLifetime(3600);
    // Signing in may use the same endpoint, so the test compares with the count taken before the
    // request instead of expecting a fixed number.
    const auto tokenRequests = [&] {
        std::size_t found = 0;
        for (const auto& request : cloud.signIn().requests())
            found += request.path == "/oauth2/token" ? 1 : 0;
        return found;
    };
    // A valid token with an hour to live, so the waiting request can go on once it arrives.
    auto stalled = sim::ScriptedReply::json(200,
        R"({"access_token":"access-late","token_type":"bearer","expires_in":3600,"id_token":"id-late"})");
    stalled.delay = 2s;
    // Scripted after build(), so signing in cannot run into the delay.
    cloud.signIn().script("POST", "/oauth2/token", stalled);
    const std::size_t before = tokenRequests();

    c.start(*this);
    // Ensures the request is inside the refresh before anything is destroyed; otherwise the
    // workflow might end before its cloud call began.
    ASSERT_TRUE(pump_until([&] { return tokenRequests() > before; })) << "no refresh started";
    // Workflows first, then the account they refer to.
    backupFlow.reset();
    restoreFlow.reset();
    account.reset();
    pump_posted();

    // Ten seconds leave ample room for the 2s stall. By now the workflows and the account are
    // gone, so only the request left behind can produce this hit.
    EXPECT_TRUE(pump_until([&] { return requestsTo(c.method, c.path) > 0; }, 10s))
        << "the request never reached the backup service";
}

INSTANTIATE_TEST_SUITE_P(Requests, QuitWhileStalled,
    ::testing::Values(
        StalledCase { "Upload",
            [](CloudBench& bench) { bench.backupFlow->backup("Stalled", [](std::exception_ptr) {}); }, "POST",
            "/vael-backup/save" },
        StalledCase { "List",
            [](CloudBench& bench) {
                // The callback does nothing, because its workflow is destroyed before an answer
                // can come.
                bench.restoreFlow->getListOfBackups(
                    0, [](std::exception_ptr, std::vector<Restore::Item>, unsigned long long) {});
            },
            "POST", "/vael-backup/list" }),
    [](const auto& row) { return row.param.name; });

TEST_F(CloudBench, ABackupThatGoesDuringItsDumpLeavesNoFile)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    FacadeStates states(facade());
    amp.amp->setAnswerDelay(300ms);
    Results done;
    backupFlow->backup("Leaving", done.callback());
    // The slow amplifier has not delivered the dump yet. That no file remains is checked in
    // TearDown(), after the facade has ended its own work.
    backupFlow.reset();
    // The model still dumps, into a folder that is gone.
    ASSERT_TRUE(pump_until([&] { return states.terminal(BackupRestoreState::Backup) == 1; }));
    // The facade's dump fails because the place it was to write to went with the workflow.
    EXPECT_EQ(states.count(BackupRestoreState::Backup, BackupRestoreState::Failed), 1u);
    pump_posted();
    EXPECT_TRUE(done.texts.empty());
}

TEST_F(CloudBench, AFolderOtherUsersCanReachTakesNoBackup)
{
    std::filesystem::create_directories(folder());
    // Set explicitly, since the process's umask may have taken bits away on creation. The result
    // is rwxr-xr-x: others may read and enter but not write, and that is already enough to be
    // refused.
    std::filesystem::permissions(folder(),
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read
            | std::filesystem::perms::group_exec | std::filesystem::perms::others_read
            | std::filesystem::perms::others_exec);
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    // The restore needs a backup that really exists, and this test's own folder cannot produce
    // one.
    const auto timestamp = backUpElsewhere();

    Results backedUp;
    backupFlow->backup("Exposed", backedUp.callback());
    Results restored;
    restoreFlow->restore(timestamp, restored.callback());
    ASSERT_TRUE(backedUp.arrived());
    ASSERT_TRUE(restored.arrived());
    const std::string refused = "The folder for temporary files \"" + folder().string()
        + "\" cannot be used: other users can reach it";
    EXPECT_EQ(backedUp.texts, (std::vector<std::string> { refused }));
    EXPECT_EQ(restored.texts, (std::vector<std::string> { refused }));
    // Just the backup made through the other folder; the refused one was not uploaded.
    EXPECT_EQ(stored().size(), 1u);
}

// --- Restore ---

TEST_F(CloudBench, ARestoreWithoutAnAmplifierAsksTheCloudNothing)
{
    // Starts with no amplifier plugged in.
    start();
    ASSERT_NO_FATAL_FAILURE(build());
    std::vector<std::string> order;
    // The started signal comes even when the restore cannot begin, so a listener gets a matching
    // pair of started and finished.
    auto startedConnection = restoreFlow->restoreStarted.connect([&] { order.push_back("started"); });
    auto finishedConnection = restoreFlow->restoreFinished.connect(
        [&](std::exception_ptr error) { order.push_back(get_exception_message(error)); });
    restoreFlow->restore(1234);
    ASSERT_TRUE(pump_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string> { "started", Restore::notConnectedText }));
    EXPECT_EQ(requestsTo("GET", "/vael-backup/backup"), 0u);
    // The listeners refer to the local `order`, while the workflow lives on until TearDown(), so
    // they are disconnected before the test returns.
    startedConnection.disconnect();
    finishedConnection.disconnect();
}

struct RestoreCase {
    const char* name;
    // Arranges the fetch and the amplifier; returns the timestamp to restore.
    std::uint64_t (*arrange)(CloudBench& bench, const Amp& amp);
    // Once the restore has been asked for.
    void (*meanwhile)(CloudBench& bench, const Amp& amp);
    const char* expected; // a text ending in "*" matches as a prefix
    // Whether the facade publishes a started state. True for OtherFamily as well: the family is
    // refused after the restore has been handed to the facade.
    bool reachesTheAmplifier;
};

void PrintTo(const RestoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class RestoreOutcome : public CloudBench, public ::testing::WithParamInterface<RestoreCase> {
public:
    // A backup of another family, made on a Dravik amplifier; the Brantor is connected again after.
    std::uint64_t dravikBackup(const Amp& brantor)
    {
        // One amplifier at a time: the Brantor goes before the Dravik comes, and the other way
        // round afterwards.
        unplug(brantor);
        const auto dravik = connect(AmpModel::DravikVX25);
        const auto timestamp = backUp("Other family");
        unplug(dravik);
        // The new handle is not kept, so the caller's `brantor` still names the amplifier
        // unplugged above. Use facade() to reach the connected one.
        usb.plug(AmpModel::BrantorVX25);
        EXPECT_TRUE(waitSynchronised(AmpModel::BrantorVX25));
        return timestamp;
    }
};

TEST_P(RestoreOutcome, ReportsOnceOnTheMessageThreadAndCleansUp)
{
    const auto& c = GetParam();
    // Short, so that AmplifierTooSlow ends quickly: ten answers of 40ms one after another already
    // use up the 400ms.
    restoreOptions.restoreWait = 400ms;
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    const auto timestamp = c.arrange(*this, amp);
    // Made after arranging, because a row may replace the connected amplifier and with it the
    // facade.
    FacadeStates states(facade());

    Results done;
    restoreFlow->restore(timestamp, done.callback());
    if (c.meanwhile)
        c.meanwhile(*this, amp);
    ASSERT_TRUE(done.arrived());
    EXPECT_TRUE(done.onMessageThread);
    const std::string expected = c.expected;
    EXPECT_TRUE(matches(done.texts[0], expected)) << done.texts[0];
    EXPECT_EQ(states.count(BackupRestoreState::Restore, BackupRestoreState::Started),
        c.reachesTheAmplifier ? 1u : 0u);

    // The facade's own end comes later, or has come: it settles nothing a second time.
    if (c.reachesTheAmplifier) {
        // After a time-out the facade is still working when the callback comes. Waiting for its
        // end is what proves that the late state causes no second report.
        ASSERT_TRUE(pump_until([&] { return states.terminal(BackupRestoreState::Restore) == 1; }));
    }
    pump_posted();
    EXPECT_EQ(done.texts.size(), 1u);
    EXPECT_EQ(leftovers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreOutcome,
    ::testing::Values(
        RestoreCase { "FetchFails", [](CloudBench&, const Amp&) -> std::uint64_t { return 4242; }, nullptr,
            "Request did not succeed. 404*", false },
        RestoreCase { "DisconnectedDuringTheFetch",
            [](CloudBench& bench, const Amp&) {
                // Backed up before the slow reply is scripted, so that there is real data for it
                // to carry.
                const auto timestamp = bench.backUp();
                // back() refers into a temporary vector, which lives until the end of this
                // statement; fetchReply() has built its text by then.
                auto slow = sim::ScriptedReply::json(200, CloudBench::fetchReply(bench.stored().back()));
                // Longer than the disconnection takes, so the amplifier is gone when the fetched
                // backup arrives and the restore finds nothing to write to.
                slow.delay = 1500ms;
                bench.cloud.productApi().script("GET", "/vael-backup/backup/", slow);
                return timestamp;
            },
            [](CloudBench& bench, const Amp& amp) { bench.unplug(amp); }, Restore::notConnectedText, false },
        RestoreCase { "OtherFamily",
            [](CloudBench& bench, const Amp& amp) {
                return static_cast<RestoreOutcome&>(bench).dravikBackup(amp);
            },
            nullptr, "Product Family does not match. Cannot restore this backup.", true },
        RestoreCase { "AmplifierTooSlow",
            [](CloudBench& bench, const Amp& amp) {
                // Backed up before the delay is set; only the restore is to be slow.
                const auto timestamp = bench.backUp();
                amp.amp->setAnswerDelay(40ms);
                return timestamp;
            },
            nullptr, Restore::timedOutText, true }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CloudBench, OnlyTheFirstEndOfARestoreCounts)
{
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    const auto timestamp = backUp();
    // After the backup, so that its states are not recorded.
    FacadeStates states(facade());
    Results done;
    ASSERT_NO_FATAL_FAILURE(restoreSlowly(amp, timestamp, states, done));
    // Three states in a row: one of another operation, which must be passed over, then the end
    // that counts, then a contradicting end that must change nothing.
    states.publish(BackupRestoreState::Backup, BackupRestoreState::Failed, "a backup's end");
    states.publish(BackupRestoreState::Restore, BackupRestoreState::Failed, "the first end");
    states.publish(BackupRestoreState::Restore, BackupRestoreState::Succeeded);
    ASSERT_TRUE(done.arrived());
    // The facade's own end, later still, reaches no one.
    ASSERT_TRUE(pump_until([&] { return states.terminal(BackupRestoreState::Restore) == 3; }));
    pump_posted();
    EXPECT_EQ(done.texts, (std::vector<std::string> { "the first end" }));
}

TEST_F(CloudBench, ARestoreThatGoesWhileTheAmplifierWorksCallsNobody)
{
    // Long enough that the wait cannot time out within the test; only the destruction below can
    // end it.
    restoreOptions.restoreWait = 60s;
    const auto amp = connect(AmpModel::BrantorVX25);
    ASSERT_NO_FATAL_FAILURE(build());
    const auto timestamp = backUp();
    FacadeStates states(facade());
    Results done;
    ASSERT_NO_FATAL_FAILURE(restoreSlowly(amp, timestamp, states, done));
    // Cancels the step waiting on the cloud thread and waits for it.
    restoreFlow.reset();
    // Checked straight after the reset, without pumping, so the destructor itself must have
    // removed the file.
    EXPECT_EQ(leftovers(), 0u);
    // The facade goes on with the restore it was given and ends it after the workflow has gone.
    ASSERT_TRUE(pump_until([&] { return states.terminal(BackupRestoreState::Restore) == 1; }));
    pump_posted();
    EXPECT_TRUE(done.texts.empty());
}

TEST_F(CloudBench, TheListComesInPagesOfTheConnectedFamily)
{
    start();
    ASSERT_NO_FATAL_FAILURE(build());
    // Without an amplifier: the connection error, no items.
    std::vector<std::tuple<std::string, std::size_t, unsigned long long>> pages;
    // Keeps the error text, the number of items and the next position of each answer.
    const auto record
        = [&](std::exception_ptr error, std::vector<Restore::Item> items, unsigned long long next) {
              EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
              pages.emplace_back(get_exception_message(error), items.size(), next);
          };
    restoreFlow->getListOfBackups(0, record);
    ASSERT_TRUE(pump_until([&] { return pages.size() == 1; }));
    EXPECT_EQ(pages[0], std::make_tuple(std::string(Restore::notConnectedText), std::size_t { 0 }, 0ull));

    // Five Brantor backups at 1001 to 1005 and a Dravik one at 1006. As the newest it would head
    // the list if the family were not filtered.
    for (std::uint64_t t = 1; t <= 5; ++t)
        cloud.addBackup(
            { 1000 + t, cloud.accountId(), "Brantor " + std::to_string(t), "brantor-vx", "AAAA" });
    cloud.addBackup({ 1006, cloud.accountId(), "Dravik", "dravik-vx", "AAAA" });
    // With pages of two, the five come as 5 and 4, then 3 and 2, then 1.
    cloud.setBackupPageSize(2);
    connect(AmpModel::BrantorVX40s);

    std::vector<std::string> titles;
    unsigned long long next = 0;
    // Position 0 both asks for the first page and marks the end, so the test comes after the call.
    // The limit of ten titles stops the loop if the service keeps naming a next page.
    do {
        bool arrived = false;
        // The function refers to locals of this loop, so each page is awaited before the next is
        // asked for.
        restoreFlow->getListOfBackups(next,
            [&](std::exception_ptr error, std::vector<Restore::Item> items, unsigned long long following) {
                EXPECT_EQ(get_exception_message(error), "");
                for (const auto& item : items)
                    titles.push_back(item.title);
                next = following;
                arrived = true;
            });
        ASSERT_TRUE(pump_until([&] { return arrived; }));
    } while (next != 0 && titles.size() < 10);
    EXPECT_EQ(titles,
        (std::vector<std::string> { "Brantor 5", "Brantor 4", "Brantor 3", "Brantor 2", "Brantor 1" }));
}

TEST_F(CloudBench, ARemovalNeedsNoAmplifier)
{
    start();
    ASSERT_NO_FATAL_FAILURE(build());
    // Put straight into the service, as there is no amplifier to back up.
    cloud.addBackup({ 777, cloud.accountId(), "Old", "brantor-vx", "AAAA" });
    std::vector<std::string> order;
    auto startedConnection = restoreFlow->removeStarted.connect([&] { order.push_back("started"); });
    auto finishedConnection = restoreFlow->removeFinished.connect(
        [&](std::exception_ptr error) { order.push_back("finished " + get_exception_message(error)); });
    restoreFlow->remove(777);
    ASSERT_TRUE(pump_until([&] { return order.size() == 2; }));
    // The space after "finished" is followed by an empty error text, which means success.
    EXPECT_EQ(order, (std::vector<std::string> { "started", "finished " }));
    EXPECT_TRUE(stored().empty());
    startedConnection.disconnect();
    finishedConnection.disconnect();
}

// --- Availability ---

TEST_F(CloudBench, AvailableWhileConnectedAndSignedIn)
{
    start();
    ASSERT_NO_FATAL_FAILURE(build());
    // Signed in but without an amplifier, which is not enough.
    EXPECT_FALSE(backupFlow->available.value());
    testing::Recorded<bool> backupAvailable(backupFlow->available);
    testing::Recorded<bool> restoreAvailable(restoreFlow->available);
    const auto amp = connect(AmpModel::BrantorVX25);
    // Logging out first makes availability false while the amplifier is still connected. The
    // unplugging afterwards changes nothing, so each recorder holds one true and one false.
    account->logout();
    ASSERT_TRUE(pump_until([&] { return !account->loggedIn.value(); }));
    ASSERT_NO_FATAL_FAILURE(unplug(amp));
    EXPECT_EQ(backupAvailable.values, (std::vector<bool> { true, false }));
    EXPECT_EQ(restoreAvailable.values, (std::vector<bool> { true, false }));
}

// --- Names of backups ---

// Seconds since the epoch of a local time.
unsigned long long local_time(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local {};
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date; 0 would
    // shift summer times by an hour in many zones.
    local.tm_isdst = -1;
    return static_cast<unsigned long long>(std::mktime(&local));
}

TEST(BackupNames, ShowLocalTimeOnATwelveHourClock)
{
    // 13 o'clock becomes 01 PM. The next two cases are the ones a plain remainder by 12 gets
    // wrong: hours 0 and 12 both show as 12, with AM and PM.
    EXPECT_EQ(timestamp_to_string(local_time(2024, 3, 5, 13, 5, 9)), "2024-03-05 01:05:09 PM");
    EXPECT_EQ(timestamp_to_string(local_time(2025, 1, 1, 0, 30, 0)), "2025-01-01 12:30:00 AM");
    EXPECT_EQ(timestamp_to_string(local_time(2025, 6, 30, 12, 0, 0)), "2025-06-30 12:00:00 PM");
    EXPECT_EQ(timestamp_to_string(local_time(1999, 12, 31, 23, 59, 59)), "1999-12-31 11:59:59 PM");

    const auto seconds = [] {
        return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch())
                                                   .count());
    };
    // The clock may move to the next second while the name is made, so a name from the second
    // before or after the call is accepted.
    const auto before = seconds();
    const auto name = new_backup_name();
    const auto after = seconds();
    EXPECT_TRUE(name == timestamp_to_string(before) || name == timestamp_to_string(after)) << name;
}

} // namespace
} // namespace qoru::vael::ui
