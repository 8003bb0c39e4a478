// SPDX-License-Identifier: GPL-3.0-or-later
// The whole application state built and torn down headless, on simulated amplifiers and the local
// cloud services: quitting in every state of the connection, the Rescan search, waking from sleep,
// and one amplifier taken through the state layer from its arrival to its presets' edits.
#include "app/App.h"

#include "../platform/ScratchDirectory.h"
#include "AppTestEnvironment.h"
#include "LogWatch.h"
#include "MessageLoop.h"
#include "PresetFixtures.h"
#include "SimulatedUsb.h"
#include "TestAccount.h"
#include "amp/SimPresetBank.h"
#include "app/BrowserLauncher.h"
#include "cloud/ClientConfig.h"
#include "hid/SimHidRegistry.h"
#include "model/PresetListModel.h"
#include "platform/FixedAudioDeviceNames.h"
#include "platform/MemoryKeychainBackend.h"
#include "toolkit/analytics/AnalyticsNames.h"
#include "toolkit/components/ExceptionMessage.h"
#include "toolkit/signal/ScopedConnection.h"

#include <cpprest/http_client.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qoru::vael::ui {
namespace {

using namespace std::chrono_literals;
using interface::AmpIndex;
using sim::AmpModel;
using testing::AppTestEnvironment;
using testing::LogWatch;
using testing::pump_posted;
using testing::pump_until;
using testing::RedirectingBrowser;

constexpr char app_quit[] = "App Quit";
constexpr char quit_timed_out[] = "Failed to wait for disconnection on quit!";
constexpr int firmwareCommand = 102; // the kind of the firmware-version request

// Whether and how a workflow's completion arrived: "" for success, else the error's text.
struct Outcome {
    std::function<void(std::exception_ptr)> callback()
    {
        return [this](std::exception_ptr error) { text = get_exception_message(error); };
    }
    std::optional<std::string> text;
};

// What a backup carries of a preset document: its name, the unit of every node, and the amplifier
// node's parameters (single precision, as the amplifier keeps them).
nlohmann::json preset_summary(const std::string& document)
{
    const auto parsed = nlohmann::json::parse(document);
    nlohmann::json summary { { "name", parsed["info"]["displayName"] },
        { "units", nlohmann::json::object() } };
    for (const auto& node : parsed["audioGraph"]["nodes"]) {
        summary["units"][node.value("nodeId", "")] = node["TalsenId"];
        if (node.value("nodeId", "") == "amp") {
            for (const auto& [key, value] : node["dspUnitParameters"].items())
                summary["amp"][key]
                    = value.is_number() ? nlohmann::json(static_cast<float>(value.get<double>())) : value;
        }
    }
    return summary;
}

std::size_t tracked_count(const char* event)
{
    return AppTestEnvironment::get().tracked(event).size();
}

class AppGraph : public ::testing::Test {
protected:
    void TearDown() override
    {
        app.reset();
        sim::SimHidRegistry::instance().reset();
        // What the torn-down members posted runs now, against nothing.
        pump_posted();
    }

    void build()
    {
        App::Surroundings surroundings;
        // Long enough that a loaded or sanitised run never times out by accident.
        surroundings.connection.ackTimeout = 1500ms;
        surroundings.connection.restoreTimeout = 5s;
        surroundings.usbSources = [this] { return usb.makeSource(); };
        surroundings.account = testing::headless_desktop(browser);
        surroundings.audioDevices = &audio;
        surroundings.transferFolder = scratch.path() / "transfers";
        app = std::make_unique<App>(std::move(surroundings));
    }

    // Destroys the App and lets the analytics queued until then go out.
    void quit()
    {
        app.reset();
        ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    }

    // Quits and checks that the amplifier was let go without the disconnection wait giving up.
    void quitLettingGoOf(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp)
    {
        const auto errorsBefore = tracked_count(analytics::error_disconnect_on_quit);
        LogWatch log;
        quit();
        EXPECT_EQ(amp.device->openHandles(), 0);
        EXPECT_EQ(tracked_count(analytics::error_disconnect_on_quit), errorsBefore);
        EXPECT_FALSE(log.seen(quit_timed_out));
    }

    sim::SimAmp::Plugged<sim::NormalModeAmp> plugFactoryFilled(AmpModel model)
    {
        sim::SimAmp::PlugOptions options;
        options.amp.presets = sim::PresetFill::Factory;
        return usb.plug(model, options);
    }

    ::testing::AssertionResult waitSynchronised()
    {
        if (pump_until([&] {
                auto& state = app->deviceState();
                return state.connected.value() && !state.synchronizing.value();
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no synchronised amplifier";
    }

    // Plugs an amplifier that answers the connection's first requests, up to its firmware version
    // (so the editor counts it connected), and none after them: its first synchronisation never
    // gets past the empty preset list.
    sim::SimAmp::Plugged<sim::NormalModeAmp> plugStallingInFirstSynchronisation()
    {
        auto plugged = plugFactoryFilled(AmpModel::BrantorVX25);
        plugged.amp->observeExchange([amp = plugged.amp.get()](const sim::NormalModeAmp::Exchange& exchange) {
            if (exchange.toAmp && exchange.kind == firmwareCommand)
                amp->staySilent(true);
        });
        return plugged;
    }

    qoru::testing::ScratchDirectory scratch { "vael-app-graph" };
    testing::SimulatedUsb usb;
    platform::FixedAudioDeviceNames audio;
    std::unique_ptr<App> app;
    RedirectingBrowser* browser = nullptr;
};

// --- Building and quitting ---

TEST_F(AppGraph, WithoutAnAmplifierItStartsReportsItsLaunchAndQuitsWithoutDisconnecting)
{
    const auto launchedBefore = tracked_count(analytics::event_app_launch);
    const auto quitBefore = tracked_count(app_quit);
    const auto errorsBefore = tracked_count(analytics::error_disconnect_on_quit);
    build();
    EXPECT_EQ(app->nav().view.value(), Navigation::View::overview);
    EXPECT_FALSE(app->connectionManager().isConnected());

    // "App Quit" is sent synchronously: it has arrived when the destructor returns.
    app.reset();
    const auto quits = AppTestEnvironment::get().tracked(app_quit);
    ASSERT_EQ(quits.size(), quitBefore + 1);
    EXPECT_EQ(quits.back()["properties"], (nlohmann::json { { "", "" } }));
    EXPECT_FALSE(quits.back()["context"].contains("os"));

    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    const auto launches = AppTestEnvironment::get().tracked(analytics::event_app_launch);
    ASSERT_EQ(launches.size(), launchedBefore + 1);
    EXPECT_EQ(launches.back()["properties"], (nlohmann::json { { "app_version", "1.5.0.10743" } }));
    EXPECT_TRUE(launches.back()["context"].contains("os"));
    EXPECT_EQ(tracked_count(analytics::error_disconnect_on_quit), errorsBefore);
}

TEST_F(AppGraph, AfterAFullSynchronisationQuittingDisconnectsWithoutWaiting)
{
    const auto amp = plugFactoryFilled(AmpModel::BrantorVX50);
    build();
    ASSERT_TRUE(waitSynchronised());
    ASSERT_EQ(amp.device->openHandles(), 1);
    quitLettingGoOf(amp);
}

TEST_F(AppGraph, QuittingDuringTheFirstSynchronisationWaitsForTheEmptyPresetList)
{
    const auto amp = plugStallingInFirstSynchronisation();
    build();
    ASSERT_TRUE(pump_until([&] { return app->deviceState().synchronizing.value(); }));
    ASSERT_TRUE(app->connectionManager().isConnected());
    quitLettingGoOf(amp);
}

// The device model's preset list starts empty, and a new subscriber gets the current value at once:
// the wait must not take that for the disconnection. Here the device model's thread is held before
// it can publish the disconnection's empty list, until the wait has given up.
TEST_F(AppGraph, QuittingDuringTheFirstSynchronisationReportsADisconnectionThatNeverComes)
{
    const auto amp = plugStallingInFirstSynchronisation();
    build();
    ASSERT_TRUE(pump_until([&] { return app->deviceState().synchronizing.value(); }));
    const auto facade = app->connectionManager().currentVaelDevice().lock();
    ASSERT_TRUE(facade);

    struct Hold {
        std::mutex mutex;
        std::condition_variable released;
        bool armed = false;
        bool done = false;
        std::atomic<bool> held { false };
    } hold;
    int token = 0;
    facade->observable().subscribeCurrentPresetList(&token, [&hold](const model::PresetListModel& list) {
        std::unique_lock lock(hold.mutex);
        if (!hold.armed || !list.presetList().empty())
            return;
        hold.held = true;
        hold.released.wait_for(lock, testing::patience, [&] { return hold.done; });
    });
    {
        std::lock_guard lock(hold.mutex);
        hold.armed = true;
    }
    const auto errorsBefore = tracked_count(analytics::error_disconnect_on_quit);
    LogWatch log;
    log.whenSeen(quit_timed_out, [&hold] {
        std::lock_guard lock(hold.mutex);
        hold.done = true;
        hold.released.notify_all();
    });

    app.reset();
    EXPECT_TRUE(hold.held);
    EXPECT_TRUE(log.seen(quit_timed_out));
    facade->observable().unsubscribe(&token);
    ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
    EXPECT_EQ(tracked_count(analytics::error_disconnect_on_quit), errorsBefore + 1);
    EXPECT_EQ(amp.device->openHandles(), 0);
}

// An amplifier that is gone by the time of the quit has no disconnection left to publish: nothing to
// wait for, even though the device state has not yet heard of its loss.
TEST_F(AppGraph, QuittingWaitsForNothingWhenTheAmplifierIsAlreadyDisconnected)
{
    const auto amp = plugStallingInFirstSynchronisation();
    build();
    ASSERT_TRUE(pump_until([&] { return app->deviceState().synchronizing.value(); }));
    app->connectionManager().disconnect();
    ASSERT_TRUE(app->deviceState().synchronizing.value());
    quitLettingGoOf(amp);
}

// Reports keep arriving from the amplifier while the App goes: none of them may reach a member that
// is gone (the sanitizer builds catch the use of freed memory this would be).
TEST_F(AppGraph, ReportsArrivingDuringTheQuitReachNothingThatIsGone)
{
    const auto amp = plugFactoryFilled(AmpModel::BrantorVX25);
    build();
    ASSERT_TRUE(waitSynchronised());
    std::atomic<bool> quitting { false };
    std::thread panel([&] {
        for (int turn = 0; !quitting; ++turn)
            amp.amp->turnKnob("amp", "gain", static_cast<float>(turn % 10) / 10.0f);
    });
    ASSERT_TRUE(pump_until([&] { return app->signalChain().active.value().nodeTree.findNode("amp"); }));
    app.reset();
    quitting = true;
    panel.join();
    EXPECT_TRUE(pump_posted());
}

// --- Rescan and waking ---

TEST_F(AppGraph, ScanForDevicesStopsAtTheFirstStageThatFindsSomething)
{
    build();
    // The observers' first look at the bus has run before anything is plugged.
    ASSERT_TRUE(pump_posted());
    // Nothing anywhere.
    int noneFound = 0;
    ScopedConnection none = app->deviceState().noDevicesFound.connect([&] { ++noneFound; });
    EXPECT_FALSE(app->scanForDevices());
    EXPECT_EQ(noneFound, 1);

    // An amplifier plugged unnoticed, so only an enumeration finds it.
    const auto amp = usb.plug(AmpModel::BrantorVX40s, {}, 0);
    const auto checkNoConnection = [&] {
        ASSERT_TRUE(pump_posted());
        EXPECT_FALSE(app->deviceState().connectionStarted.value());
        EXPECT_TRUE(app->deviceState().availableDevices.value().empty());
    };

    // One seen only as a USB audio device wins over it: the HID amplifiers are not enumerated.
    audio.setNames({ "Talsen Brantor-PW USB Audio, USB Audio" });
    EXPECT_TRUE(app->scanForDevices());
    checkNoConnection();
    audio.setNames({});

    // One in firmware-update mode wins too.
    const auto updating = usb.plugFirmwareUpdate(AmpModel::BrantorVX25);
    ASSERT_TRUE(pump_until([&] { return app->deviceState().firmwareDevices.value().size() == 1; }));
    EXPECT_TRUE(app->scanForDevices());
    checkNoConnection();
    usb.unplug(updating);
    ASSERT_TRUE(pump_until([&] { return app->deviceState().firmwareDevices.value().empty(); }));

    // Then the connectable amplifiers are looked for, and the one found is connected.
    EXPECT_TRUE(app->scanForDevices());
    EXPECT_TRUE(waitSynchronised());
    EXPECT_EQ(noneFound, 1);
}

std::size_t count_kind(const sim::SimAmp::Plugged<sim::NormalModeAmp>& amp, int kind)
{
    const auto kinds = amp.amp->receivedKinds();
    return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
}

constexpr int modalCommand = 113;

TEST_F(AppGraph, WakingFromSleepResynchronisesTheConnectedAmplifier)
{
    build();
    {
        // No amplifier: the wake is reported and the device state says it has none to resynchronise.
        const auto resumedBefore = tracked_count(analytics::event_app_resume);
        LogWatch log;
        app->powerManagement().resumed();
        EXPECT_TRUE(log.seen("Failed to lock device!"));
        ASSERT_TRUE(AppTestEnvironment::get().flushAnalytics());
        EXPECT_EQ(tracked_count(analytics::event_app_resume), resumedBefore + 1);
    }

    const auto amp = plugFactoryFilled(AmpModel::DravikVX25);
    ASSERT_TRUE(waitSynchronised());
    // The layout manager follows the family of the amplifier connected.
    const auto unit = app->signalChain().active.value().model.nodeModelChainer().ampNodeModel().talsenId();
    EXPECT_NE(app->zelt().modelFor(unit), nullptr);
    EXPECT_EQ(app->zelt().modelFor(unit), app->zelt().modelFor(interface::Device::DravikVX, unit));

    const auto modalBefore = count_kind(amp, modalCommand);
    bool resynchronised = false;
    ScopedConnection following = app->deviceState().resynchronizing.connect(
        [&](const bool& running) { resynchronised = resynchronised || running; });
    app->powerManagement().resumed();
    ASSERT_TRUE(pump_until([&] { return resynchronised && !app->deviceState().resynchronizing.value(); }));
    // The amplifier was told of a synchronisation again.
    EXPECT_GT(count_kind(amp, modalCommand), modalBefore);
}

// --- The state layer end to end ---

TEST_F(AppGraph, AnAmplifierFromItsArrivalThroughTheEditsOfItsPresetsToItsBackupRestoredIntoAnother)
{
    constexpr int emptySlot = 59;
    AppTestEnvironment::get().services().setAccountId("app-graph-scenario");
    build();
    auto& chain = app->signalChain();

    // It appears, is connected on its own and synchronised.
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    const auto amp = usb.plug(AmpModel::BrantorVX25, options, 0);
    amp.amp->setPresetDocument(emptySlot, sim::SimPresetBank::emptyPreset(AmpModel::BrantorVX25));
    usb.report({ platform::UsbEvent::Kind::added, testing::SimulatedUsb::idOf(amp.device) });
    ASSERT_TRUE(waitSynchronised());
    EXPECT_EQ(app->deviceState().currentDevice.value().name, "Brantor VX25");
    EXPECT_FALSE(amp.amp->inPhase(::SYNC_BEGIN));
    ASSERT_TRUE(pump_until([&] { return app->presets().presets.value().size() == 60; }));

    // A preset is loaded.
    chain.loadPreset(AmpIndex(7));
    ASSERT_TRUE(
        pump_until([&] { return chain.ampIndex.value() == AmpIndex(7) && amp.amp->currentSlot() == 7; }));
    const auto gainIn = [](const std::string& document) {
        return testing::node_of(document, "amp")["dspUnitParameters"]["gain"].get<double>();
    };
    const auto gainOnAmp = [&] { return gainIn(amp.amp->currentDocument()); };
    // The amplifier keeps single-precision values.
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    const auto gainLoaded = gainOnAmp();

    // A knob is turned.
    const auto unit = chain.active.value().model.nodeModelChainer().ampNodeModel().talsenId();
    chain.outgoingParameterHandler(unit, "amp", "gain", 0.9);
    ASSERT_TRUE(pump_until([&] { return !near(gainOnAmp(), gainLoaded) && chain.canUndo.value(); }));
    EXPECT_TRUE(amp.amp->isDirty());
    const auto gainEdited = gainOnAmp();

    // Undone (the Undo command): the amplifier has the loaded value again.
    app->connectionManager().currentVaelDevice().lock()->undo();
    ASSERT_TRUE(pump_until([&] { return near(gainOnAmp(), gainLoaded); }));

    // Edited again and saved under a new name into another slot.
    chain.outgoingParameterHandler(unit, "amp", "gain", 0.9);
    ASSERT_TRUE(pump_until([&] { return near(gainOnAmp(), gainEdited); }));
    const std::string name = "ROAD TONE       ";
    const auto named = [&](int slot) {
        const auto document = amp.amp->presetDocument(slot);
        return nlohmann::json::parse(document)["info"]["displayName"] == name
            && near(gainIn(document), gainEdited);
    };
    chain.saveAsToAmp(AmpIndex(20), name);
    ASSERT_TRUE(pump_until([&] { return named(20); }));
    EXPECT_TRUE(near(gainIn(amp.amp->presetDocument(7)), gainLoaded));

    // Copied from the amplifier's list and pasted into the empty slot.
    ASSERT_TRUE(pump_until([&] {
        const auto& cached = app->presets().presets.value();
        return cached.size() == 60 && cached[20].presetInfo().ampName() == name;
    }));
    EXPECT_EQ(app->devices().bank.value(), PresetBank::Amp);
    juce::SparseSet<int> rows;
    rows.addRange({ 20, 21 });
    app->presetClipboard().copySelection(rows);
    ASSERT_TRUE(app->presetClipboard().canPaste.value());
    const auto pasted = app->presetClipboard().paste(AmpIndex(emptySlot));
    EXPECT_EQ(pasted.outcome, PresetPasteResult::Outcome::Pasted);
    ASSERT_TRUE(pump_until([&] { return named(emptySlot); }));

    // Backed up to the local cloud under the signed-in account.
    app->talsenConnect().login();
    app->talsenConnect().authenticate(browser->redirect);
    ASSERT_TRUE(pump_until([&] { return app->backup().available.value(); }));
    Outcome backedUp;
    app->backup().backup("Before the tour", backedUp.callback());
    ASSERT_TRUE(pump_until([&] { return backedUp.text.has_value(); }));
    ASSERT_EQ(*backedUp.text, "");
    std::vector<std::string> original;
    for (int slot = 0; slot < 60; ++slot)
        original.push_back(amp.amp->presetDocument(slot));

    // The first amplifier goes, a second one with nothing in it comes.
    usb.unplug(amp);
    ASSERT_TRUE(pump_until([&] { return !app->deviceState().connected.value(); }));
    const auto second = usb.plug(AmpModel::BrantorVX25);
    ASSERT_TRUE(waitSynchronised());
    ASSERT_TRUE(pump_until([&] { return app->restore().available.value(); }));
    EXPECT_NE(second.amp->presetDocument(20), original[20]);

    // The backup is listed for its family and restored into it.
    std::optional<std::vector<Restore::Item>> listed;
    app->restore().getListOfBackups(
        0, [&](std::exception_ptr error, std::vector<Restore::Item> items, unsigned long long) {
            EXPECT_EQ(get_exception_message(error), "");
            listed = std::move(items);
        });
    ASSERT_TRUE(pump_until([&] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ(listed->front().title, "Before the tour");
    Outcome restored;
    app->restore().restore(listed->front().timestamp, restored.callback());
    ASSERT_TRUE(pump_until([&] { return restored.text.has_value(); }));
    ASSERT_EQ(*restored.text, "");
    for (int slot = 0; slot < 60; ++slot)
        EXPECT_EQ(preset_summary(second.amp->presetDocument(slot)), preset_summary(original[slot]))
            << "slot " << slot;

    quit();
    // The workflows' temporary files are gone.
    std::error_code missing;
    std::filesystem::directory_iterator left(scratch.path() / "transfers", missing);
    EXPECT_TRUE(missing || left == std::filesystem::directory_iterator {});
}

} // namespace
} // namespace qoru::vael::ui
