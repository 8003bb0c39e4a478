// SPDX-License-Identifier: GPL-3.0-or-later
// The root component's device, firmware, backup and account dialogs on simulated amplifiers:
// the chooser, the disconnection dialog, failures with their exception's text, the amplifier
// whose firmware is too old (disconnected off the message thread), a firmware update that no
// other dialog may end, and the checks of a firmware file.
#include "../../app/AppTestEnvironment.h"
#include "RootBench.h"

#include "amp/MarkedTestImage.h"
#include "dialogs/base/ModalDialogComponent.h"
#include "dialogs/connection/ConnectionDialogComponent.h"
#include "shell/root/FirmwareUpdateChecks.h"
#include "toolkit/style/Connection.h"
#include "toolkit/style/Settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

namespace qoru::vael::ui {
namespace {

using testing::AppTestEnvironment;
using testing::pump_posted;
using testing::pump_until;
using Model = interface::DeviceSpecificModel;

using DeviceFlows = testing::RootBench;

// The queue is flushed first, because an event still waiting to be sent would not be in the
// tracked list yet. The answer is yes as soon as one event of that name carries the value, so it
// says neither how many there are nor when they came. A missing key reads as an empty string, and
// the lookup of "properties" is guarded because indexing a const JSON object with an absent key is
// undefined.
bool tracked_with(const std::string& event, const std::string& key, const std::string& value)
{
    EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
    for (const auto& body : AppTestEnvironment::get().tracked(event))
        if (body.contains("properties") && body["properties"].value(key, std::string()) == value)
            return true;
    return false;
}

// --- The chooser among several amplifiers ---

TEST_F(DeviceFlows, TheChooserConnectsThePickedAmplifierAndCancelOnlyClearsTheRequest)
{
    const auto first = usb.plug(sim::AmpModel::BrantorVX25);
    const auto second = usb.plug(sim::AmpModel::BrantorVX50);
    ASSERT_TRUE(pump_until([&] { return dialogAs<ConnectionDialogComponent>() != nullptr; }));

    // Both flags are checked without pumping, so the cancel has to clear them within this call. If
    // the connection attempt stayed marked as started, the state would claim an attempt that
    // nobody is making.
    finish(DialogComponent::Cancel);
    EXPECT_FALSE(app->deviceState().chooseDevice.value());
    EXPECT_FALSE(app->deviceState().connectionStarted.value());

    // A second scan asks again; pick the second row.
    app->deviceState().rescan();
    ASSERT_TRUE(pump_until([&] { return dialogAs<ConnectionDialogComponent>() != nullptr; }));
    // The chooser is fetched again for the second scan, since the cancel ended the first one. Rows
    // count from zero, so row 1 is the second amplifier.
    auto* chooser = dialogAs<ConnectionDialogComponent>();
    chooser->connectionList.selectSingleRow(1, true);
    // The picked device is taken before the confirm closes the dialog, because its name is needed
    // afterwards to prove that this amplifier was connected and not the other one.
    const auto picked = chooser->selectedDevice();
    ASSERT_NE(picked, nullptr);
    finish(DialogComponent::Confirm);
    EXPECT_FALSE(app->deviceState().chooseDevice.value());
    ASSERT_TRUE(pump_until([&] { return app->deviceState().connected.value(); }));
    EXPECT_EQ(app->deviceState().currentDevice.value().name, picked->name);
    EXPECT_TRUE(tracked_with("Device Selected", "selection_mode", "manual"));
}

// Another dialog takes the chooser's place (a sign-in failure arriving): once the user has
// closed it, the chooser is back while the choice is still open, whether or not an amplifier is
// connected already.
struct Replaced {
    // Becomes the last part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique within the suite.
    std::string name;
    // True connects the first amplifier before the second is plugged in, so the choice opens
    // beside a live connection. False only plugs both in, so the choice opens with nothing
    // connected.
    bool oneConnected;
};

class ChooserReplaced : public testing::RootBench, public ::testing::WithParamInterface<Replaced> { };

TEST_P(ChooserReplaced, ComesBackWhenNothingElseIsInFront)
{
    // An optional, because the handle comes from a different call in each branch and must live on
    // after the branch to the end of the test.
    std::optional<sim::SimAmp::Plugged<sim::NormalModeAmp>> first;
    if (GetParam().oneConnected)
        first = connect();
    else
        first = usb.plug(sim::AmpModel::BrantorVX25);
    const auto second = usb.plug(sim::AmpModel::BrantorVX50);
    ASSERT_TRUE(pump_until([&] { return dialogAs<ConnectionDialogComponent>() != nullptr; }));

    app->talsenConnect().authenticationFailed("The sign-in was refused.");
    ASSERT_TRUE(pump_until([&] { return dialogText().contains("The sign-in was refused."); }));
    // The posted messages are run once more after the failure's text has appeared. A chooser that
    // a late message put back too early would then already be in place when the next line looks
    // for it.
    pump_posted();
    EXPECT_EQ(dialogAs<ConnectionDialogComponent>(), nullptr) << "the failure is in front";
    finish(DialogComponent::Confirm);
    ASSERT_TRUE(pump_until([&] { return dialogAs<ConnectionDialogComponent>() != nullptr; }))
        << "the chooser never came back";
    EXPECT_TRUE(app->deviceState().chooseDevice.value());

    // Cancelled, it stays away.
    finish(DialogComponent::Cancel);
    // Reopening may be posted and not immediate, so the queue is drained before the overlay is
    // checked. Without this the check could pass while a message that brings the chooser back was
    // still waiting.
    pump_posted();
    EXPECT_FALSE(root->dialogs().isShowing());
}

INSTANTIATE_TEST_SUITE_P(DeviceFlows, ChooserReplaced,
    ::testing::Values(Replaced { "WhileNoneIsConnected", false }, Replaced { "WhileOneIsConnected", true }),
    [](const ::testing::TestParamInfo<Replaced>& row) { return row.param.name; });

// --- Disconnection ---

TEST_F(DeviceFlows, AnUnpluggedAmplifierShowsTheDisconnectedDialogWhoseRescanScansAgain)
{
    const auto amp = connect();
    usb.unplug(amp);
    ASSERT_TRUE(pump_until([&] { return dialogText().contains(spec::connection::disconnected_title); }));
    EXPECT_TRUE(tracked_with("Selected Device Disconnected", "device_name", "Brantor VX25"));

    // An amplifier the system did not announce: only the rescan finds it.
    const auto again = usb.plug(sim::AmpModel::BrantorVX50, {}, 0);
    finish(DialogComponent::Confirm);
    ASSERT_TRUE(pump_until([&] { return app->deviceState().connected.value(); }));
    EXPECT_TRUE(tracked_with("Rescan Clicked", "from", "dialog"));
}

// The firmware is too old: the amplifier is disconnected on another thread than the message
// thread, the firmware dialog follows, and no disconnection dialog replaces it.
TEST_F(DeviceFlows, AnAmplifierWithOldFirmwareIsDisconnectedOffTheMessageThreadThenTold)
{
    const auto messageThread = std::this_thread::get_id();
    // Both flags are atomic because the callback is expected to run on another thread than this
    // one. It stores the thread comparison before it sets disconnected, so whoever reads
    // disconnected as true also reads the final value of onMessageThread.
    std::atomic<bool> disconnected { false };
    std::atomic<bool> onMessageThread { false };
    // Only the address matters: it identifies the subscription and is passed again to unsubscribe
    // at the end. The value is never read.
    int token = 0;
    app->connectionManager().observable().subscribeOnDisconnection(&token, [&](interface::DeviceInfo) {
        onMessageThread = std::this_thread::get_id() == messageThread;
        disconnected = true;
    });

    sim::SimAmp::PlugOptions options;
    // The minimum for this model is 2.1.4, as the MinimumVersion table below states, so 1.0.0 is
    // refused as too old.
    options.amp.firmwareVersion = "1.0.0";
    const auto amp = usb.plug(sim::AmpModel::BrantorVX25, options);
    ASSERT_TRUE(pump_until([&] { return dialogText().contains(spec::connection::amp_update_title); }));
    // Nothing is waited for here: by the time the firmware dialog is up, the disconnection must
    // already have been reported. The pump further down then gives a late disconnection dialog its
    // chance to appear before the text is compared again.
    EXPECT_TRUE(disconnected);
    EXPECT_FALSE(onMessageThread);
    EXPECT_FALSE(app->connectionManager().isConnected());
    EXPECT_EQ(app->firmware().compatible.value(), Firmware::Compatible::firmwareTooOld);
    ASSERT_TRUE(pump_posted());
    EXPECT_TRUE(dialogText().contains(spec::connection::amp_update_title)) << dialogText();

    // Unplugging it now shows no disconnection dialog either.
    usb.unplug(amp);
    ASSERT_TRUE(pump_posted());
    EXPECT_FALSE(dialogText().contains(spec::connection::disconnected_title));
    app->connectionManager().observable().unsubscribe(&token);
}

// --- Failures and results ---

TEST_F(DeviceFlows, AFailureShowsTheMessageABlankLineAndTheExceptionsText)
{
    // The result is handed over directly, without running a real backup, and the dialog must be up
    // when the call returns, as nothing is pumped before the checks.
    app->backup().backupFinished(std::make_exception_ptr(std::runtime_error("The amplifier went away.")));
    EXPECT_TRUE(dialogText().contains(spec::settings::backup_failed));
    EXPECT_TRUE(dialogText().contains(
        juce::String(spec::settings::backup_failed_message) + "\n\nThe amplifier went away."))
        << dialogText();
    // The comparison is for equality, so the event must carry the fixed message alone. The
    // exception's text belongs in the dialog and not in the analytics.
    EXPECT_TRUE(tracked_with("Backup Failed", "message", spec::settings::backup_failed_message));

    // Without an exception the message stands alone.
    app->talsenConnect().authenticationFailed("The sign-in was refused.");
    EXPECT_TRUE(dialogText().contains("Talsen Connect")) << dialogText();
    // Searching the list of lines compares whole lines, so the sentence must stand on a line of
    // its own. A plain substring search would also pass if something had been appended to it.
    const auto lines = juce::StringArray::fromLines(dialogText());
    EXPECT_TRUE(lines.contains("The sign-in was refused.")) << dialogText();

    // A null exception pointer means success, so the same kind of call that reports a failure
    // above leads to the success text here.
    app->restore().removeFinished(nullptr);
    EXPECT_TRUE(dialogText().contains(spec::settings::delete_success));
}

TEST_F(DeviceFlows, TooManyAmplifiersInFirmwareModeGetTheFailureWithItsText)
{
    const auto one = usb.plugFirmwareUpdate(sim::AmpModel::BrantorVX25);
    const auto two = usb.plugFirmwareUpdate(sim::AmpModel::BrantorVX50);
    // Both amplifiers must be listed before the check is asked for. With only one arrived there
    // would not yet be several to complain about.
    ASSERT_TRUE(pump_until([&] { return app->deviceState().firmwareDevices.value().size() == 2; }));
    ASSERT_TRUE(app->firmware().checkForFirmwareDevices());
    ASSERT_TRUE(pump_until([&] { return dialogText().contains("Multiple Amps Connected"); }));
    EXPECT_TRUE(
        dialogText().contains("Only 1 amplifer may be upgraded at once.\n\nPlease disconnect all other "
                              "amplifiers to perform a firmware upgrade."))
        << dialogText();
}

TEST_F(DeviceFlows, ADestructivePromptRunsItsActionOnlyOnConfirm)
{
    // Counts the runs of the action. The cancel must leave it at 0 and end the first prompt for
    // good, so that the confirm of the second prompt brings it to 1 and not 2.
    int ran = 0;
    Settings::Prompt prompt { "Are you sure?", juce::AttributedString("It goes for good."), "Delete" };
    app->settings().prompt(prompt, [&] { ++ran; });
    EXPECT_TRUE(dialogText().contains("Delete")) << dialogText();
    finish(DialogComponent::Cancel);
    EXPECT_EQ(ran, 0);
    app->settings().prompt(prompt, [&] { ++ran; });
    finish(DialogComponent::Confirm);
    EXPECT_EQ(ran, 1);
}

// This build carries no firmware images: the offered update says so instead of starting.
TEST_F(DeviceFlows, AnAmplifierInFirmwareModeIsOfferedTheUpdateAndToldWhenThereIsNoImage)
{
    const auto target = usb.plugFirmwareUpdate(sim::AmpModel::BrantorVX25);
    ASSERT_TRUE(pump_until([&] { return root->dialogs().isShowing() && dialog() != nullptr; }));
    // Holding the shared pointer keeps the offer alive after it is answered. Its address therefore
    // cannot be reused by the next dialog, which makes the inequality below proof of a new one.
    const auto offer = root->dialogs().currentDialog();
    finish(DialogComponent::Confirm);
    EXPECT_NE(root->dialogs().currentDialog(), offer);
    EXPECT_TRUE(dialogText().contains("Update Failed")) << dialogText();
    EXPECT_TRUE(dialogText().contains("carries no firmware for the Brantor VX25")) << dialogText();
    EXPECT_FALSE(root->firmwareUpdateBusy());
}

// --- A firmware update under way ---

// While the flasher writes, what the wiring would end or replace the progress dialog with leaves
// it alone (a hidden overlay stops the update between packets).
TEST_F(DeviceFlows, NothingEndsOrReplacesTheProgressDialogOfAFirmwareUpdate)
{
    const auto target = usb.plugFirmwareUpdate(sim::AmpModel::BrantorVX25);
    // The update is given a raw pointer and a size into this image. The image stays in scope until
    // the wait at the end has seen the update finish.
    const auto image = sim::MarkedTestImage::make(64 * 1024);
    auto& update = root->firmwareUpdateDialog();
    update.execute(image.data(), image.size(), "2.1.4", Model::BrantorVX25Update);
    ASSERT_TRUE(root->firmwareUpdateBusy());
    const auto progress = root->dialogs().currentDialog();
    ASSERT_NE(std::dynamic_pointer_cast<ModalDialogComponent>(progress), nullptr);

    auto& state = app->deviceState();
    // Each pair raises a state and ends it again, as a real resynchronization, save or busy phase
    // would, because the ending could close the dialog just as the beginning could replace it. The
    // checks after them compare the dialog's identity for a replacement and the overlay's
    // visibility for a closing.
    state.resynchronizing.set(true);
    state.resynchronizing.set(false);
    app->settings().saving.set(true);
    app->settings().saving.set(false);
    state.modalState.set({ true, interface::ModalState::Type::BusyBegin });
    state.modalState.set({ false, interface::ModalState::Type::BusyEnd });
    state.communicationProblem();
    app->backup().backupFinished(nullptr);
    EXPECT_EQ(root->dialogs().currentDialog(), progress);
    EXPECT_TRUE(root->dialogs().isShowing());

    // The whole image has to be written to the simulated amplifier, hence the long limit. Not
    // interrupted and no failure text together show that the states raised above did not stop the
    // writing either.
    ASSERT_TRUE(pump_until([&] { return !update.busy(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(update.interrupted());
    EXPECT_EQ(update.failureText(), "");
}

// --- Checks and versions ---

struct MinVersionCase {
    const char* name;
    Model model;
    const char* firmware; // null: no connected amplifier
    // The expected result, compared as text. It may lie above the firmware given: the VX40s on
    // 1.0.2 expects 1.0.4.
    const char* minimum;
};

class MinimumVersion : public ::testing::TestWithParam<MinVersionCase> { };

TEST_P(MinimumVersion, FollowsTheModelAndTheVX40sMajor)
{
    const auto& c = GetParam();
    // Stays without a value for a null string, which stands for no connected amplifier. A version
    // must not be built from the null pointer.
    std::optional<qoru::Version> firmware;
    if (c.firmware != nullptr)
        firmware = qoru::Version(c.firmware);
    EXPECT_EQ(firmware_min_version(c.model, firmware), c.minimum);
}

// The VX40s rows show that the major version picks the minimum: 0.9.1 and 1.0.2 both give 1.0.4,
// while 2.0.1 gives 2.0.0. For the VX25 and the VX50 it is 2.1.4 whatever the firmware, even with
// no amplifier connected.
INSTANTIATE_TEST_SUITE_P(Models, MinimumVersion,
    ::testing::Values(MinVersionCase { "VX25", Model::BrantorVX25, "2.1.12", "2.1.4" },
        MinVersionCase { "VX50WithoutAmplifier", Model::BrantorVX50, nullptr, "2.1.4" },
        MinVersionCase { "DravikVX25", Model::DravikVX25, "1.0.0", "2.1.4" },
        MinVersionCase { "VX40sOn0", Model::BrantorVX40s, "0.9.1", "1.0.4" },
        MinVersionCase { "VX40sOn1", Model::BrantorVX40s, "1.0.2", "1.0.4" },
        MinVersionCase { "VX40sOn2", Model::BrantorVX40s, "2.0.1", "2.0.0" },
        MinVersionCase { "VX40sOn3", Model::BrantorVX40s, "3.0.0", "" },
        MinVersionCase { "VX40sWithoutAmplifier", Model::BrantorVX40s, nullptr, "" },
        MinVersionCase { "NoModel", Model::Initial, "2.1.4", "" },
        MinVersionCase { "UpdateMode", Model::BrantorVX25Update, "2.1.4", "" }),
    [](const ::testing::TestParamInfo<MinVersionCase>& param) { return param.param.name; });

TEST_F(DeviceFlows, AFirmwareFileIsReadWholeAndOnlyWhenItCanBeAnImage)
{
    const auto folder = scratch.path();
    // Writes a file of exactly the given size; binary mode keeps the byte count exact, and a size
    // of 0 gives an empty file. The stream is closed when the lambda returns, so all bytes are on
    // disk before the caller reads the file.
    auto write = [&](const char* name, std::size_t size) {
        const auto path = folder / name;
        std::ofstream out(path, std::ios::binary);
        const std::string bytes(size, 'x');
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return juce::File(path.string());
    };
    const auto good = FirmwareFile::read(write("good.bin", 4096));
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.bytes.size(), 4096u);
    EXPECT_TRUE(FirmwareFile::read(write("empty.bin", 0)).error.find("empty") != std::string::npos);
    // The limit is inclusive: one byte more than maxBytes is refused, while the next check reads a
    // file of exactly maxBytes in full.
    EXPECT_TRUE(FirmwareFile::read(write("huge.bin", FirmwareFile::maxBytes + 1)).error.find("too large")
        != std::string::npos);
    EXPECT_EQ(
        FirmwareFile::read(write("limit.bin", FirmwareFile::maxBytes)).bytes.size(), FirmwareFile::maxBytes);
    EXPECT_NE(FirmwareFile::read(juce::File((folder / "missing.bin").string())).error, "");
    EXPECT_NE(FirmwareFile::read(juce::File(folder.string())).error, "");

    using interface::DeviceInfo;
    const DeviceInfo vx25 { Model::BrantorVX25Update, "Update Firmware Brantor VX25", 0x33 };
    const DeviceInfo vx50 { Model::BrantorVX50Update, "Update Firmware Brantor VX50", 0x35 };
    const DeviceInfo normal { Model::BrantorVX25, "Brantor VX25", 0x37 };
    // Only amplifiers in update mode count as targets. An empty list and a list with just a normal
    // amplifier give the same error, two in update mode are too many, and one beside a normal
    // amplifier is chosen, so the normal one is neither picked nor counted.
    EXPECT_EQ(FirmwareFile::target({}).error, FirmwareFile::noAmplifierText);
    EXPECT_EQ(FirmwareFile::target({ normal }).error, FirmwareFile::noAmplifierText);
    EXPECT_EQ(FirmwareFile::target({ vx25, vx50 }).error, FirmwareFile::severalAmplifiersText);
    const auto one = FirmwareFile::target({ normal, vx50 });
    ASSERT_TRUE(one.device.has_value());
    EXPECT_EQ(one.device->model, Model::BrantorVX50Update);
}

} // namespace
} // namespace qoru::vael::ui
