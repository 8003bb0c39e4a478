// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware update: the progress it shows, the outcome dialogs and their analytics, every
// failure ending in the error dialog, the worker never killed when its dialog goes away (the real
// outcome reported instead), and the bundled update without an image offering the firmware file.
// The real HID flasher writes into the simulated amplifier in firmware-update mode; a scripted
// flasher stands in where a test needs exact progress values or an odd exception.
#include "dialogs/firmware/FirmwareUpdateDialog.h"

#include "AppTestEnvironment.h"
#include "CaseName.h"
#include "DialogTestSupport.h"
#include "MessageLoop.h"
#include "PageLog.h"
#include "amp/MarkedTestImage.h"
#include "amp/SimAmp.h"
#include "dialogs/firmware/HidFirmwareFlasher.h"
#include "hid/SimHidRegistry.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/style/Connection.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::ui;
using namespace std::chrono_literals;
using qoru::sim::AmpModel;
using qoru::sim::FirmwareUpdateAmp;
using qoru::sim::MarkedTestImage;
using qoru::sim::SimAmp;
using qoru::sim::SimHidRegistry;
using qoru::vael::ui::testing::AppTestEnvironment;
using qoru::vael::ui::testing::CaseName;
using qoru::vael::ui::testing::dialog_resources;
using qoru::vael::ui::testing::PageLog;
using qoru::vael::ui::testing::pump_until;
using Model = qoru::vael::interface::DeviceSpecificModel;
using Bytes = std::vector<std::uint8_t>;

// The tests start updates through FirmwareUpdateDialog, pump the message loop while the worker
// flashes, and then check the dialog the manager shows, the failure text, the analytics events and
// the pages opened. Where timing matters the worker stops at a Gate until the test opens it, so a
// state can be examined without racing against it. outcome() waits for the end of a run and
// answer() closes its dialog. This address is given to the factory and is the start of the help
// page expected later.
constexpr char site[] = "https://support.example.invalid";

std::string text_of(const DialogComponent& dialog)
{
    return dialog.message.getText().getText().toStdString();
}

// Lets a test hold the worker at a numbered step and go on when the test says so.
class Gate {
public:
    // Worker: announces `step` and waits until the test opens it.
    void reach(int step)
    {
        std::unique_lock hold(mutex_);
        reached_ = step;
        changed_.notify_all();
        // Opening a step also opens the ones before it: after open(2) the worker passes steps 1
        // and 2 and stops at 3. A step opened in advance does not block.
        changed_.wait(hold, [&] { return opened_ >= step; });
    }
    // Test (message thread): whether the worker waits at `step`.
    bool at(int step)
    {
        const std::lock_guard hold(mutex_);
        // The number stays until the worker reaches another step, so at(2) also proves that
        // everything between steps 1 and 2 has been done.
        return reached_ == step;
    }
    void open(int step)
    {
        const std::lock_guard hold(mutex_);
        opened_ = step;
        changed_.notify_all();
    }

private:
    // Guards both counters, which the worker and the message thread read and write.
    std::mutex mutex_;
    std::condition_variable changed_;
    int reached_ = 0;
    int opened_ = 0;
};

// A flasher that reports the given progress values, each after its own gate step, then ends as
// `finish` says (returns, or throws).
class ScriptedFlasher final : public FirmwareFlasher {
public:
    ScriptedFlasher(Gate& gate, std::vector<float> steps, std::function<void()> finish)
        : gate_(gate)
        , steps_(std::move(steps))
        , finish_(std::move(finish))
    {
    }
    // Has to be set before a flash that reports values, since play() calls it without checking.
    void progressCallback(std::function<void(float)> callback) override { progress_ = std::move(callback); }
    // The three ways to start a flash play the same script and ignore their arguments.
    void flashFromFile(const std::string&, Model) override { play(); }
    void flashFromData(const std::uint8_t*, std::size_t, Model) override { play(); }
    void flashBundled(std::span<const std::uint8_t>, Model) override { play(); }
    // The script does not react to a stop; it ends when its gates are open.
    void requestStop() override { }

private:
    void play()
    {
        // Steps count from 1 with one more than there are values. Two values use gates 1 and 2
        // before their reports and gate 3 before the end, so a worker waiting at 3 has reported
        // both.
        int step = 0;
        for (float value : steps_) {
            gate_.reach(++step);
            progress_(value);
        }
        gate_.reach(++step);
        // An empty function means a normal return, which the dialog takes as success.
        if (finish_)
            finish_();
    }

    // Belongs to the test and has to live until play() has returned.
    Gate& gate_;
    std::vector<float> steps_;
    std::function<void()> finish_;
    std::function<void(float)> progress_;
};

class FirmwareUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process, so devices from another test are removed
        // before this one plugs its own.
        SimHidRegistry::instance().reset();
        root.setSize(1000, 800);
        root.addChildComponent(manager.modalComponent());
        manager.modalComponent()->setBounds(root.getLocalBounds());
    }
    void TearDown() override
    {
        // The update goes first because it was given the manager and the factory. Callbacks left
        // by closing the overlay are then delivered while the manager still exists.
        update.reset();
        manager.exitModal();
        qoru::vael::ui::testing::drain_posted();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
        SimHidRegistry::instance().reset();
    }

    // The dialog with the editor's flasher on short reply time-outs.
    void withHidFlasher()
    {
        make([] { return std::make_unique<HidFirmwareFlasher>(300ms, 300ms); });
    }
    void make(FirmwareUpdateDialog::FlasherFactory flashers)
    {
        // The log shares the vector with the fixture, so a test can read the opened pages while
        // the dialog owns the log.
        update = std::make_unique<FirmwareUpdateDialog>(
            manager, factory, std::move(flashers), std::make_unique<PageLog>(pages));
    }

    // The modal progress dialog while it is the dialog shown.
    std::shared_ptr<ModalDialogComponent> progress() const
    {
        // Null when nothing is shown or when the dialog is of another class, such as an outcome
        // dialog. Tests use this to tell whether the progress dialog is up.
        return std::dynamic_pointer_cast<ModalDialogComponent>(manager.currentDialog());
    }
    // Waits for the outcome dialog and returns it.
    std::shared_ptr<DialogComponent> outcome()
    {
        // Keeps the loop running while it waits, since the outcome dialog is shown from the
        // message thread. A time-out is recorded as a failure and the current dialog, possibly
        // null, is returned.
        EXPECT_TRUE(pump_until([&] { return !update->busy(); }, 10s));
        return manager.currentDialog();
    }
    static std::string titleOf(const std::shared_ptr<DialogComponent>& dialog)
    {
        // A missing dialog becomes a readable mismatch in the test output instead of a null
        // dereference.
        return dialog ? dialog->title.getText().toStdString() : std::string("(none)");
    }
    static std::vector<nlohmann::json> tracked(const char* event)
    {
        // Flushed first so that events still queued are included. The list can hold events of
        // earlier tests, so callers compare counts or look at the last entry.
        EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
        return AppTestEnvironment::get().tracked(event);
    }
    // Closes the outcome dialog with `result`.
    void answer(int result)
    {
        ASSERT_NE(manager.currentDialog(), nullptr);
        manager.currentDialog()->exitModalState(result);
        // The modal callback arrives through the message loop, so what the answer triggers is
        // visible once the loop has been drained.
        qoru::vael::ui::testing::drain_posted();
    }

    juce::Component root;
    DialogComponentManager manager;
    // Built by a lambda called on the spot, because the site must be set before the sources are
    // passed to the constructor.
    DialogFactory factory { [] {
        DialogFactory::Sources sources { dialog_resources() };
        sources.site = site;
        return sources;
    }() };
    std::shared_ptr<std::vector<std::string>> pages = std::make_shared<std::vector<std::string>>();
    // Declared last and so destroyed first, ahead of the manager and the factory it was given.
    std::unique_ptr<FirmwareUpdateDialog> update;
};

TEST_F(FirmwareUpdate, ShowsPreparingThenOnlyStepsAboveAThousandth)
{
    Gate gate;
    make([&gate] {
        // The second value is above a thousandth but only 0.0007 beyond the first. It has to be
        // shown, so a value that was skipped must not become the base for judging the following
        // one.
        return std::make_unique<ScriptedFlasher>(gate, std::vector<float> { 0.0005f, 0.0012f }, nullptr);
    });
    const Bytes image = MarkedTestImage::make(64);
    update->execute(image.data(), image.size(), "2.1.4", Model::BrantorVX25Update);
    // No gate is open yet, so the first update is certain to be running when the second is
    // refused.
    EXPECT_THROW(
        update->execute(image.data(), image.size(), "2.1.4", Model::BrantorVX25Update), std::logic_error)
        << "one update at a time";

    ASSERT_TRUE(pump_until([&] { return gate.at(1); }));
    qoru::vael::ui::testing::drain_posted();
    auto shown = progress();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->messageLabel.getText(), "Preparing...");
    EXPECT_LT(shown->progressRing.progress(), 0.0) << "indeterminate";

    gate.open(1);
    ASSERT_TRUE(pump_until([&] { return gate.at(2); }));
    // With the worker at gate 2, 0.0005 has been reported. Draining handles whatever that posted,
    // so an unchanged label means the value was ignored rather than still on its way.
    qoru::vael::ui::testing::drain_posted();
    EXPECT_EQ(shown->messageLabel.getText(), "Preparing...") << "0.0005 is too small a step";
    EXPECT_LT(shown->progressRing.progress(), 0.0);

    gate.open(2);
    ASSERT_TRUE(pump_until([&] { return gate.at(3); }));
    ASSERT_TRUE(pump_until([&] { return shown->messageLabel.getText() == "Updating..."; }));
    // The value travels as a float, and 0.0012f widened to double differs from 0.0012, so the
    // comparison is made in float.
    EXPECT_FLOAT_EQ(static_cast<float>(shown->progressRing.progress()), 0.0012f);

    gate.open(3);
    EXPECT_EQ(titleOf(outcome()), spec::connection::amp_update_success_title);
    // `shown` keeps the progress dialog alive after the success dialog has taken its place.
    EXPECT_DOUBLE_EQ(shown->progressRing.progress(), 1.0) << "ends full";
}

TEST_F(FirmwareUpdate, FlashesTheSimulatedAmplifierAndReportsSuccess)
{
    withHidFlasher();
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    const Bytes image = MarkedTestImage::make(3000);
    // Counted beforehand because earlier tests may have tracked the same event.
    const auto before = tracked(qoru::vael::ui::analytics::event_firmware_complete).size();

    update->execute(image.data(), image.size(), "2.1.4", Model::BrantorVX25Update);
    const auto dialog = outcome();
    EXPECT_EQ(titleOf(dialog), spec::connection::amp_update_success_title);
    EXPECT_TRUE(plugged.amp->imageVerified());
    // 3000 bytes need 93.75 packets of 32; the last is filled up, so 94 x 32 = 3008 bytes arrive.
    EXPECT_EQ(plugged.amp->receivedImage().size(), 3008u) << "padded to whole packets";
    const auto events = tracked(qoru::vael::ui::analytics::event_firmware_complete);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back()["properties"].value("firmware_version", ""), "2.1.4");

    // On the success dialog the Cancel result belongs to the Help button and opens the support
    // page.
    answer(DialogComponent::Cancel);
    ASSERT_EQ(pages->size(), 1u) << "Help on the success dialog";
    EXPECT_EQ(pages->front(), std::string(site) + "/VaelSupport");
}

struct FailureCase {
    std::string name;
    // Starts the update; the amplifier, when any, is plugged first.
    std::function<void(FirmwareUpdateDialog&)> start;
    bool plugAmp;
    // A part of the failure text, searched for inside it so that the surrounding wording may
    // differ.
    std::string reported;
};

class FirmwareUpdateFailure : public FirmwareUpdate, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(FirmwareUpdateFailure, EndsInTheErrorDialogWithTheFailureTracked)
{
    const FailureCase& c = GetParam();
    withHidFlasher();
    // Keeps the amplifier plugged until the test ends; left empty, the flasher finds no device.
    std::optional<SimAmp::Plugged<FirmwareUpdateAmp>> plugged;
    if (c.plugAmp)
        plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);

    c.start(*update);
    const auto dialog = outcome();
    EXPECT_EQ(titleOf(dialog), spec::connection::amp_update_failed_title);
    ASSERT_NE(dialog, nullptr);
    // The user reads the general advice, while the technical reason goes into failureText() and
    // the tracked event.
    EXPECT_EQ(text_of(*dialog), spec::connection::amp_update_failed_message) << "the usual advice";
    EXPECT_EQ(dialog->confirmButton.getButtonText(), "OK");
    EXPECT_FALSE(update->interrupted());
    EXPECT_NE(update->failureText().find(c.reported), std::string::npos) << update->failureText();
    const auto events = tracked(qoru::vael::ui::analytics::event_firmware_fail);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["properties"].value("message", ""), update->failureText());
    EXPECT_EQ(events.back()["properties"].value("firmware_version", ""), "9.9.9");
    if (plugged) {
        EXPECT_FALSE(plugged->amp->imageVerified());
    }

    answer(DialogComponent::Confirm);
    EXPECT_TRUE(pages->empty()) << "OK only closes";
}

// At namespace scope because the lambdas of the cases below capture nothing.
const Bytes someImage = MarkedTestImage::make(200);

INSTANTIATE_TEST_SUITE_P(Flasher, FirmwareUpdateFailure,
    ::testing::Values(FailureCase { "ZeroSizeImage",
                          [](FirmwareUpdateDialog& u) {
                              // The pointer is valid and the length is zero, so the size alone
                              // causes the failure.
                              u.execute(someImage.data(), 0, "9.9.9", Model::BrantorVX25Update);
                          },
                          true, "data and/or dataSize is incorrect" },
        FailureCase { "NoAmplifierAttached",
            [](FirmwareUpdateDialog& u) {
                u.execute(someImage.data(), someImage.size(), "9.9.9", Model::BrantorVX25Update);
            },
            false, "No Talsen product found" },
        FailureCase { "MissingFile",
            [](FirmwareUpdateDialog& u) {
                u.execute(juce::File("/nonexistent/firmware.bin"), "9.9.9", Model::BrantorVX25Update);
            },
            true, "Can't load file!" },
        FailureCase { "ImageForAnotherModel",
            [](FirmwareUpdateDialog& u) {
                // The attached amplifier is a VX25, so the model asked for does not match it.
                u.execute(someImage.data(), someImage.size(), "9.9.9", Model::BrantorVX50Update);
            },
            true, "not the Brantor VX50" }),
    CaseName {});

TEST_F(FirmwareUpdate, AnExceptionOfAnyTypeEndsInTheErrorDialog)
{
    Gate gate;
    // Opened far ahead so that the script runs through without waiting for the test.
    gate.open(100);
    // An int is not a std::exception, so it has no message to show and ends in the text for
    // unknown errors.
    make(
        [&gate] { return std::make_unique<ScriptedFlasher>(gate, std::vector<float> {}, [] { throw 42; }); });
    update->execute(someImage.data(), someImage.size(), "9.9.9", Model::BrantorVX25Update);
    EXPECT_EQ(titleOf(outcome()), spec::connection::amp_update_failed_title);
    EXPECT_EQ(update->failureText(), "An unknown error occurred.");
}

struct HiddenCase {
    std::string name;
    // The data packet (from 0) during whose write the overlay goes away.
    std::size_t hiddenAt;
    bool completes;
};

class OverlayHiddenMidFlash : public FirmwareUpdate, public ::testing::WithParamInterface<HiddenCase> { };

TEST_P(OverlayHiddenMidFlash, StopsBetweenPacketsKeepsTheDialogAndReportsTheRealOutcome)
{
    const HiddenCase& c = GetParam();
    constexpr std::size_t packets = 10;
    withHidFlasher();
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::DravikVX25);
    Gate gate;
    std::size_t dataPackets = 0;
    plugged.amp->observeWrites([&](std::span<const std::uint8_t> report) {
        // Counts data packets from 0 and blocks the worker inside the write of the chosen one:
        // with hiddenAt 2 that is the third packet.
        if (report.size() > 1 && report[1] == 0x03 && dataPackets++ == c.hiddenAt)
            gate.reach(1);
    });
    const Bytes image = MarkedTestImage::make(packets * 32);
    update->execute(image.data(), image.size(), "2.1.4", Model::DravikVX25Update);

    ASSERT_TRUE(pump_until([&] { return gate.at(1); }));
    // Kept so that the dialog coming back can be compared with this very object, not merely with
    // one of the same class.
    const auto shown = progress();
    ASSERT_NE(shown, nullptr);
    manager.exitModal(); // something else hides the overlay while a packet is on its way
    ASSERT_TRUE(pump_until([&] { return manager.isShowing() && progress() == shown; }, 5s))
        << "the progress dialog comes back while the amplifier is still being written";
    ASSERT_TRUE(pump_until([&] { return shown->messageLabel.getText() == "Stopping..."; }));
    EXPECT_TRUE(update->isThreadRunning()) << "the worker is still there, waiting for its reply";

    // The worker finishes the packet in hand and then meets the stop request. After packet 2 it
    // gives up with 3 x 32 = 96 bytes received; after packet 9 of 10 no data is left to withhold,
    // so the update completes.
    gate.open(1);
    const auto dialog = outcome();
    EXPECT_FALSE(update->isThreadRunning());
    if (c.completes) {
        EXPECT_EQ(titleOf(dialog), spec::connection::amp_update_success_title)
            << "every data packet was written: the image was finished";
        EXPECT_TRUE(plugged.amp->imageVerified());
        EXPECT_FALSE(update->interrupted());
    } else {
        EXPECT_EQ(titleOf(dialog), spec::connection::amp_update_failed_title);
        ASSERT_NE(dialog, nullptr);
        // A stopped update has its own text, different from the advice after other failures.
        EXPECT_EQ(text_of(*dialog), FirmwareUpdateDialog::stoppedText);
        // The simulated amplifier still waits for the rest of the image.
        EXPECT_EQ(plugged.amp->phase(), FirmwareUpdateAmp::Phase::Receiving);
        EXPECT_EQ(plugged.amp->receivedImage().size(), (c.hiddenAt + 1) * 32) << "stopped after that packet";
        EXPECT_TRUE(update->interrupted());
        const auto events = tracked(qoru::vael::ui::analytics::event_firmware_fail);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["properties"].value("message", ""), update->failureText());
    }
}

INSTANTIATE_TEST_SUITE_P(Worker, OverlayHiddenMidFlash,
    ::testing::Values(HiddenCase { "EarlyPacketStopsTheUpdate", 2, false },
        HiddenCase { "LastPacketLetsItFinish", 9, true }),
    CaseName {});

TEST_F(FirmwareUpdate, RunThreadSaysTrueAfterAFailedFlash)
{
    withHidFlasher();
    // The result says that the thread came to its end, not that the flash worked. The outcome
    // dialog is already up when the call returns, so no wait follows.
    EXPECT_TRUE(update->runThread(1)) << "a failed flash (no image) still ran to its end";
    EXPECT_FALSE(update->busy());
    EXPECT_EQ(titleOf(manager.currentDialog()), spec::connection::amp_update_failed_title);
}

TEST_F(FirmwareUpdate, ABundledUpdateWithoutAnImageSaysSoAndOffersTheFirmwareFile)
{
    withHidFlasher();
    // An amplifier is attached so that the check for no packets means the update held back, not
    // that there was nothing to write to.
    const auto plugged = SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX25);
    int browsed = 0;
    update->browseFirmwareFile = [&] { ++browsed; };

    update->executeBundled({}, "2.1.4", Model::BrantorVX25Update);
    const auto dialog = outcome();
    EXPECT_EQ(titleOf(dialog), spec::connection::amp_update_failed_title);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text_of(*dialog),
        "This build carries no firmware image for the Brantor VX25; update it from a firmware file instead.");
    EXPECT_EQ(dialog->confirmButton.getButtonText(), "Browse Firmware...");
    EXPECT_TRUE(plugged.amp->packets().empty()) << "nothing sent to the amplifier";

    // Confirm is the browse button here and calls the handler once; after an ordinary failure the
    // same result just closes the dialog.
    answer(DialogComponent::Confirm);
    EXPECT_EQ(browsed, 1);
    EXPECT_TRUE(pages->empty());
}

} // namespace
