// SPDX-License-Identifier: GPL-3.0-or-later
// DeviceState on the real connection manager and simulated amplifiers, plugged and unplugged
// through its USB observers' seam.
#include "app/DeviceState.h"

#include "../base/LogCapture.h"
#include "AmpBench.h"
#include "AppTestEnvironment.h"
#include "MessageLoop.h"
#include "Recorders.h"
#include "app/VaelAnalytics.h"
#include "device_types/Conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qoru::vael::interface {
// These printers stand in the namespace of their types, because GoogleTest finds them by
// argument-dependent lookup and would not see them among the tests.
void PrintTo(const ModalState& state, std::ostream* out)
{
    *out << (state.begin ? "begin " : "end ") << static_cast<int>(state.type);
}
void PrintTo(const DeviceInfo& info, std::ostream* out)
{
    *out << static_cast<int>(info.model) << " \"" << info.name << "\" " << info.productId;
}
} // namespace qoru::vael::interface

namespace qoru::vael::ui {
namespace {

using namespace std::chrono_literals;
using interface::Device;
using interface::DeviceInfo;
using interface::DeviceSpecificModel;
using interface::ModalState;
using sim::AmpModel;
using testing::AppTestEnvironment;
using testing::pump_posted;
using testing::pump_until;
using Removal = testing::SimulatedUsb::Removal;
using Amp = sim::SimAmp::Plugged<sim::NormalModeAmp>;
using testing::Counted;
using testing::Recorded;

ModalState modal(bool begin, ModalState::Type type)
{
    return ModalState { begin, type };
}

// Tests of this fixture call start() themselves, since several need amplifiers attached before the
// device state first looks. They act through the simulated USB or the device state and read the
// outcome from its properties.
class DeviceStateOnAmps : public testing::AmpBench {
protected:
    std::shared_ptr<interface::VaelDeviceBase> facade() const { return manager->currentVaelDevice().lock(); }

    // "Device Selected" events sent for `name`, once everything queued so far has been sent.
    std::vector<nlohmann::json> selections(const std::string& name)
    {
        EXPECT_TRUE(AppTestEnvironment::get().flushAnalytics());
        auto all = AppTestEnvironment::get().tracked(analytics::event_device_select);
        // Keeps the events of one amplifier. An event without a device name counts as an empty
        // name and is dropped with the others.
        std::erase_if(all, [&](const nlohmann::json& event) {
            return event["properties"].value(analytics::property_device_name, "") != name;
        });
        return all;
    }

    ::testing::AssertionResult waitModal(ModalState expected)
    {
        // Returns a result object instead of a bool, so that a failed wait reports the state that
        // was actually reached.
        if (pump_until([&] { return deviceState->modalState.value() == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "modal state " << ::testing::PrintToString(deviceState->modalState.value());
    }
};

// --- What a refresh decides ---

struct RefreshCase {
    const char* name;
    std::vector<AmpModel> before; // attached when the previous enumeration ran
    std::optional<AmpModel> connected; // connected and synchronised beforehand
    bool tunerOn; // the connected amplifier is inside a modal context
    bool chooserOpen; // chooseDevice still true: the root has not opened the chooser yet
    std::vector<AmpModel> plugged; // attached since, not yet enumerated
    std::vector<AmpModel> unplugged; // removed since
    // What the refresh does:
    bool found;
    // The announcements in order: an empty list means that none was made, { false } that the
    // chooser was explicitly called off.
    std::vector<bool> chooser; // chooseDevice announcements
    bool connects; // opens a connection (and sends "Device Selected")
    bool disconnects; // closes the open one
};

void PrintTo(const RefreshCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refresh : public DeviceStateOnAmps, public ::testing::WithParamInterface<RefreshCase> { };

TEST_P(Refresh, ActsOnTheAmplifiersFound)
{
    const auto& c = GetParam();
    // Keeps the plugged amplifiers by model, so that a case can later name the one to unplug.
    std::map<AmpModel, Amp> amps;
    // Plugged without a USB report of its own, so it is found only by an enumeration: the one at
    // the start, or a later refresh().
    for (const auto model : c.before)
        amps.emplace(model, usb.plug(model, {}, 0));
    start();
    ASSERT_TRUE(pump_posted()); // the observers' first reports
    ASSERT_TRUE(pump_posted()); // the enumerations they posted
    if (c.connected) {
        // With a single amplifier attached, starting has already opened the connection. With two
        // or three the device state waits for a choice, so the test makes it.
        if (!manager->isConnected())
            deviceState->connectTo(infoOf(*c.connected));
        ASSERT_TRUE(waitSynchronised(*c.connected));
    }
    if (c.tunerOn) {
        facade()->enableTuner(true);
        // The refresh has to find the modal context already known to the device state, so the
        // amplifier's report is awaited first.
        ASSERT_TRUE(waitModal(modal(true, ModalState::Type::TunerEnable)));
    }
    deviceState->refresh(); // the previous count
    // Set after the preparing refresh, because that refresh may itself announce a value and
    // overwrite the one the case asks for.
    deviceState->chooseDevice.set(c.chooserOpen);
    for (const auto model : c.plugged)
        amps.emplace(model, usb.plug(model, {}, 0));
    // Removed without a report, so that it is the refresh under test which discovers the loss.
    for (const auto model : c.unplugged)
        usb.unplug(amps.at(model), Removal::unreported);
    // Counted per name and compared as a difference, since events from earlier tests stay
    // recorded.
    const auto selectedBefore = c.plugged.empty() ? 0 : selections(infoOf(c.plugged.front()).name).size();
    const int startedBefore = connectionsStarted();
    const bool openBefore = manager->isConnected();

    // Attached last, so it hears only the refresh under test. An announcement is recorded even if
    // the value stays the same: one case starts with true and still expects { true }.
    Recorded<bool> chooser(deviceState->chooseDevice);
    EXPECT_EQ(deviceState->refresh(), c.found);
    // Read at once, because the checks below process messages, and a finished connection sets the
    // family back to Unrecognized.
    const auto connectingFamily = deviceState->connectingFamily.value();

    EXPECT_EQ(chooser.values, c.chooser);
    EXPECT_EQ(connectionsStarted() - startedBefore, c.connects ? 1 : 0);
    // True only if a connection was open before and is closed now, so cases that start unconnected
    // give false.
    EXPECT_EQ(openBefore && !manager->isConnected(), c.disconnects);
    if (!c.plugged.empty()) {
        EXPECT_EQ(selections(infoOf(c.plugged.front()).name).size() - selectedBefore, c.connects ? 1u : 0u);
    }
    // Each connecting case plugs exactly one amplifier, so the first one plugged is the one to
    // expect.
    if (c.connects) {
        const auto device = infoOf(c.plugged.front());
        EXPECT_EQ(connectingFamily, interface::conversions::model_to_family(device.model));
        const auto selected = selections(device.name).back();
        EXPECT_EQ(selected["properties"].value(analytics::property_selection_mode, ""), "auto");
        EXPECT_TRUE(waitSynchronised(c.plugged.front()));
    }
    if (c.disconnects) {
        EXPECT_EQ(connectingFamily, Device::Unrecognized);
        EXPECT_TRUE(waitDisconnected());
    }
}

constexpr auto VX25 = AmpModel::BrantorVX25;
constexpr auto VX40s = AmpModel::BrantorVX40s;
constexpr auto VX50 = AmpModel::BrantorVX50;
constexpr auto Dravik = AmpModel::DravikVX25;

// With a connection open, only growth brings the chooser: from three to two stays silent, from two
// to three announces true. An open chooser or a modal context suppresses even that. Without a
// connection, one amplifier is connected at once and two lead to the chooser.
INSTANTIATE_TEST_SUITE_P(Decisions, Refresh,
    ::testing::Values(
        RefreshCase { "NoneFound", {}, {}, false, false, {}, {}, false, { false }, false, false },
        RefreshCase {
            "OneFoundNoneConnected", {}, {}, false, false, { Dravik }, {}, true, { false }, true, false },
        RefreshCase {
            "OneFoundAlreadyConnected", { VX25 }, VX25, false, false, {}, {}, true, { false }, false, false },
        RefreshCase { "TwoFoundNoneConnected", {}, {}, false, false, { VX25, VX40s }, {}, true, { true },
            false, false },
        RefreshCase { "TwoFoundNoneConnectedAsksAgain", { VX25, VX40s }, {}, false, true, {}, {}, true,
            { true }, false, false },
        RefreshCase { "ConnectedThreeToTwo", { VX25, VX40s, VX50 }, VX25, false, false, {}, { VX50 }, true,
            {}, false, false },
        RefreshCase { "ConnectedTwoToThree", { VX25, VX40s }, VX25, false, false, { VX50 }, {}, true,
            { true }, false, false },
        RefreshCase { "ConnectedTwoToThreeChooserOpen", { VX25, VX40s }, VX25, false, true, { VX50 }, {},
            true, {}, false, false },
        RefreshCase { "ConnectedTwoToThreeInAModalContext", { VX25, VX40s }, VX25, true, false, { VX50 }, {},
            true, {}, false, false },
        RefreshCase { "ConnectedAmplifierGoneOthersRemain", { VX25, VX40s }, VX25, false, false, {}, { VX25 },
            true, {}, false, true },
        RefreshCase { "ConnectedAmplifierGoneNoneRemain", { VX50 }, VX50, false, false, {}, { VX50 }, false,
            {}, false, true }),
    [](const auto& param) { return std::string(param.param.name); });

// --- The handshake window: a connection opened, not yet reported connected ---

struct WindowCase {
    const char* name;
    bool previouslyConnected; // another amplifier was connected and is gone
    // Selects the side of the start report on which the second refresh falls: before it the device
    // state cannot yet tell from its own properties that a connection is being opened.
    bool startReportSeen; // the connection-started report has reached the device state
};

void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandshakeWindow : public DeviceStateOnAmps, public ::testing::WithParamInterface<WindowCase> { };

// Two refreshes run while one handshake is held open. The second must recognise the amplifier as
// the one being connected, and neither open it again nor take it for lost.
TEST_P(HandshakeWindow, ARepeatedReportNeitherReconnectsNorDisconnectsTheAmplifierBeingConnected)
{
    const auto& c = GetParam();
    start();
    // Leaves the traces of an earlier connection behind, such as a current device that is no
    // longer attached, which must not be confused with the new one.
    if (c.previouslyConnected) {
        const auto old = plug(VX25);
        ASSERT_TRUE(waitSynchronised(VX25));
        usb.unplug(old);
        ASSERT_TRUE(waitDisconnected());
    }
    // No report comes with this plug, so the two explicit refreshes are the ones that count.
    const auto amp = usb.plug(VX40s, {}, 0);
    amp.amp->setAnswerDelay(300ms); // keeps the handshake open
    const int before = connectionsStarted();

    EXPECT_TRUE(deviceState->refresh());
    // The report is posted to the message loop, so without this pump the second refresh runs
    // before it has arrived.
    if (c.startReportSeen) {
        ASSERT_TRUE(pump_posted());
        EXPECT_TRUE(deviceState->connectionStarted.value());
    }
    // A precondition more than a result: once the handshake is over, the second refresh would no
    // longer test the window.
    EXPECT_FALSE(deviceState->connected.value()) << "the window closed before the repeated report";
    EXPECT_TRUE(deviceState->refresh());
    EXPECT_EQ(connectionsStarted() - before, 1);
    // The manager counts the connection as open during the handshake, while the device state does
    // not call it connected yet.
    EXPECT_TRUE(manager->isConnected());

    amp.amp->setAnswerDelay(0ms);
    ASSERT_TRUE(waitSynchronised(VX40s));
    // Checked again after synchronising, since a second connection could also have been queued and
    // opened later.
    EXPECT_EQ(connectionsStarted() - before, 1);
}

INSTANTIATE_TEST_SUITE_P(Reports, HandshakeWindow,
    ::testing::Values(WindowCase { "BeforeTheStartReport", false, false },
        WindowCase { "AfterTheStartReport", false, true },
        WindowCase { "AfterAnotherAmplifierLeft", true, true }),
    [](const auto& param) { return std::string(param.param.name); });

// --- Following a connection ---

TEST_F(DeviceStateOnAmps, PluggingAnAmplifierConnectsAndSynchronisesItAndUnpluggingDisconnectsIt)
{
    start();
    // The recorders are attached before the plug, so that they catch the whole sequence from the
    // first change.
    Recorded<Device> connecting(deviceState->connectingFamily);
    Recorded<Device> family(deviceState->deviceFamily);
    Recorded<bool> connected(deviceState->connected);
    Recorded<bool> synchronizing(deviceState->synchronizing);
    Recorded<ModalState> modalStates(deviceState->modalState);
    const auto selectedBefore = selections(infoOf(Dravik).name).size();

    const auto amp = plug(Dravik, 2); // a plug is reported more than once
    ASSERT_TRUE(waitSynchronised(Dravik));
    EXPECT_EQ(connectionsStarted(), 1);
    // The family is announced while the connection is being made and withdrawn afterwards. The
    // lasting one is in deviceFamily.
    EXPECT_EQ(connecting.values, (std::vector { Device::DravikVX, Device::Unrecognized }));
    EXPECT_EQ(family.values, (std::vector { Device::DravikVX }));
    EXPECT_EQ(connected.values, (std::vector { true }));
    EXPECT_EQ(synchronizing.values, (std::vector { true, false }));
    // front() and back() need at least one entry. Only the two ends are compared, so the states
    // between them may vary.
    ASSERT_FALSE(modalStates.values.empty());
    EXPECT_EQ(modalStates.values.front(), modal(true, ModalState::Type::SyncBegin));
    EXPECT_EQ(modalStates.values.back(), modal(false, ModalState::Type::SyncEnd));
    EXPECT_EQ(deviceState->availableDevices.value(), (std::vector { infoOf(Dravik) }));
    // The plug is reported twice, yet one connection is opened and one selection is tracked.
    EXPECT_EQ(selections(infoOf(Dravik).name).size(), selectedBefore + 1);

    usb.unplug(amp, Removal::unnamed);
    ASSERT_TRUE(waitDisconnected());
    EXPECT_EQ(connected.values, (std::vector { true, false }));
    // The last amplifier stays known after it has gone. Only the connection, the family being
    // connected and the list of available amplifiers are cleared.
    EXPECT_EQ(deviceState->currentDevice.value(), infoOf(Dravik));
    EXPECT_EQ(deviceState->deviceFamily.value(), Device::DravikVX);
    EXPECT_EQ(deviceState->connectingFamily.value(), Device::Unrecognized);
    EXPECT_TRUE(deviceState->availableDevices.value().empty());
}

TEST_F(DeviceStateOnAmps, AnAmplifierAttachedBeforeStartIsConnected)
{
    const auto amp = usb.plug(VX50, {}, 0);
    start();
    // Starting only posts the work. The connection begins when messages are processed in the wait
    // below.
    EXPECT_FALSE(deviceState->connectionStarted.value());
    ASSERT_TRUE(waitSynchronised(VX50));
    EXPECT_EQ(deviceState->deviceFamily.value(), Device::BrantorVX);
}

TEST_F(DeviceStateOnAmps, TwoAmplifiersGiveTheChooserAndTheChosenOneIsConnected)
{
    const auto first = usb.plug(VX25, {}, 0);
    const auto second = usb.plug(VX40s, {}, 0);
    start();
    Recorded<bool> chooser(deviceState->chooseDevice);
    ASSERT_TRUE(pump_until([&] { return !chooser.values.empty(); }));
    EXPECT_TRUE(chooser.values.front());
    EXPECT_EQ(deviceState->availableDevices.value(), (std::vector { infoOf(VX25), infoOf(VX40s) }));
    // Another round of messages gives an unwanted automatic connection the chance to appear before
    // it is ruled out.
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(connectionsStarted(), 0);

    deviceState->chooseDevice.set(false); // the root opens the chooser
    const auto selectedBefore = selections(infoOf(VX40s).name).size();
    deviceState->connectTo(infoOf(VX40s));
    // Set within connectTo() itself, before any message has been processed.
    EXPECT_EQ(deviceState->connectingFamily.value(), Device::BrantorVX);
    ASSERT_TRUE(waitSynchronised(VX40s));
    EXPECT_EQ(selections(infoOf(VX40s).name).size(), selectedBefore)
        << "the user's choice is no automatic one";

    deviceState->disconnect();
    ASSERT_TRUE(waitDisconnected());
    // As after unplugging, disconnecting on request keeps the last amplifier as the current one.
    EXPECT_EQ(deviceState->currentDevice.value(), infoOf(VX40s));
}

TEST_F(DeviceStateOnAmps, AmplifiersInFirmwareUpdateModeAreListedApart)
{
    start();
    EXPECT_TRUE(deviceState->firmwareDevices.value().empty());
    const auto amp = usb.plugFirmwareUpdate(VX40s);
    ASSERT_TRUE(pump_until([&] { return !deviceState->firmwareDevices.value().empty(); }));
    // The update mode has a model, a name and a product number of its own, and all three are
    // compared.
    EXPECT_EQ(deviceState->firmwareDevices.value(),
        (std::vector {
            DeviceInfo { DeviceSpecificModel::BrantorVX40sUpdate, "Update Firmware Brantor VX40s", 0x45 } }));
    EXPECT_TRUE(deviceState->availableDevices.value().empty());
    usb.unplug(amp);
    ASSERT_TRUE(pump_until([&] { return deviceState->firmwareDevices.value().empty(); }));
    // An amplifier in update mode is listed but not connected, although it is the only one
    // attached.
    EXPECT_EQ(connectionsStarted(), 0);
}

TEST_F(DeviceStateOnAmps, ARescanThatFindsNothingClosesTheChooserThenSaysSo)
{
    start();
    // Both handlers write to this one list, which makes the order between two separate signals
    // visible. It is declared before the connections and so outlives them.
    std::vector<std::string> said;
    ScopedConnection chooser = deviceState->chooseDevice.connect(
        [&](const bool& open) { said.push_back(open ? "choose" : "no chooser"); });
    ScopedConnection none = deviceState->noDevicesFound.connect([&] { said.push_back("none found"); });
    EXPECT_FALSE(deviceState->rescan());
    EXPECT_EQ(said, (std::vector<std::string> { "no chooser", "none found" }));
}

// --- The amplifier's modal state and its problems ---

TEST_F(DeviceStateOnAmps, TheEndOfAFactoryRestoreStartsAResynchronisation)
{
    const auto amp = plug(VX25);
    start();
    ASSERT_TRUE(waitSynchronised(VX25));
    // Attached after the first synchronisation, so the two values recorded belong to the one that
    // follows the restore.
    Recorded<bool> resynchronizing(deviceState->resynchronizing);
    amp.amp->beginFactoryRestore();
    ASSERT_TRUE(waitModal(modal(true, ModalState::Type::FactoryRestoreBegin)));
    amp.amp->endFactoryRestore();
    // Two values are one full cycle, true at the beginning and false at the end. The second can
    // only come once the amplifier has been read again.
    ASSERT_TRUE(pump_until([&] { return resynchronizing.values.size() == 2; }));
    EXPECT_EQ(resynchronizing.values, (std::vector { true, false }));
    EXPECT_EQ(deviceState->modalState.value(), modal(false, ModalState::Type::SyncEnd));
    EXPECT_FALSE(deviceState->synchronizing.value());
}

TEST_F(DeviceStateOnAmps, RefusalsDuringAFactoryRestoreAndTimeOutsAreCommunicationProblems)
{
    const auto amp = plug(VX50);
    start();
    ASSERT_TRUE(waitSynchronised(VX50));
    Counted problems(deviceState->communicationProblem);
    // The refusal that must not count is sent first. If it did count, the total would be 2 by the
    // time the second has been handled.
    amp.amp->reportUnsupported(::INVALID_PARAM);
    amp.amp->reportUnsupported(::FACTORY_RESTORE_IN_PROGRESS);
    ASSERT_TRUE(pump_until([&] { return problems.count >= 1; }));
    ASSERT_TRUE(pump_posted());
    EXPECT_EQ(problems.count, 1) << "only a refusal for a factory restore is one";

    // From here on the amplifier answers nothing, so the gain request below runs into its time-out
    // and raises the second problem.
    amp.amp->staySilent(true);
    facade()->usbGain(-3.0F);
    EXPECT_TRUE(pump_until([&] { return problems.count == 2; }));
}

// --- No busy state outlives its amplifier ---

struct EndCase {
    const char* name;
    bool resyncFirst; // the first synchronisation is over and a resynchronisation runs
    bool unplugged; // the amplifier is unplugged (else the manager closes it on its own)
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConnectionEnds : public DeviceStateOnAmps, public ::testing::WithParamInterface<EndCase> { };

// The connection is cut while a synchronisation is under way. The end report of that
// synchronisation can no longer be relied on, so the disconnection itself has to clear both flags
// and the modal state.
TEST_P(ConnectionEnds, MidSynchronisationLeavesNoBusyState)
{
    const auto& c = GetParam();
    const auto amp = plug(VX50);
    start();
    if (c.resyncFirst) {
        ASSERT_TRUE(waitSynchronised(VX50));
        // Slow answers stretch the synchronisation, so that it is still running when the
        // connection ends.
        amp.amp->setAnswerDelay(20ms);
        deviceState->resync();
        // resync() sets the flag at once, without waiting for the amplifier.
        EXPECT_TRUE(deviceState->resynchronizing.value());
    } else {
        amp.amp->setAnswerDelay(20ms);
    }
    // After a finished first synchronisation the state is an end, so this waits for the new
    // beginning and not for the old one.
    ASSERT_TRUE(waitModal(modal(true, ModalState::Type::SyncBegin)));
    // Which of the two flags is set depends on the case. If neither were, the checks after the
    // disconnection would prove nothing.
    ASSERT_TRUE(deviceState->synchronizing.value() || deviceState->resynchronizing.value());

    if (c.unplugged)
        usb.unplug(amp);
    else
        manager->disconnect();
    ASSERT_TRUE(waitDisconnected());
    EXPECT_FALSE(deviceState->synchronizing.value());
    EXPECT_FALSE(deviceState->resynchronizing.value());
    EXPECT_FALSE(deviceState->modalState.value().begin);
}

// A report the closed amplifier's model still sends, handed to the message thread after the
// disconnection (a handshake it began again as the cable went): no busy state stands for an amplifier
// that is gone.
TEST_F(DeviceStateOnAmps, AModalBeginArrivingAfterTheDisconnectionIsDropped)
{
    const auto amp = plug(VX50);
    start();
    ASSERT_TRUE(waitSynchronised(VX50));
    // Holds on to the facade, so that the closed amplifier can still send a report after it has
    // gone.
    const auto closed = facade();
    ASSERT_NE(closed, nullptr);
    usb.unplug(amp);
    ASSERT_TRUE(waitDisconnected());
    closed->observable().notifyModalState(modal(true, ModalState::Type::SyncBegin));
    // The report travels through the message loop, so it has to be delivered before its being
    // dropped can be observed.
    ASSERT_TRUE(pump_posted());
    EXPECT_FALSE(deviceState->modalState.value().begin);
}

// Both kinds of synchronisation, each ended in both ways.
INSTANTIATE_TEST_SUITE_P(Ways, ConnectionEnds,
    ::testing::Values(EndCase { "FirstSyncUnplugged", false, true },
        EndCase { "FirstSyncClosedByTheManager", false, false }, EndCase { "ResyncUnplugged", true, true },
        EndCase { "ResyncClosedByTheManager", true, false }),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DeviceStateOnAmps, AResyncWithoutAConnectedAmplifierOnlyLogs)
{
    start();
    {
        // Limited to this block, so that the capture ends before the amplifier is connected below.
        qoru::testing::LogCapture log;
        deviceState->resync();
        const auto lines = log.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "error Failed to lock device!"), lines.end());
    }
    EXPECT_FALSE(deviceState->resynchronizing.value());

    const auto amp = plug(VX25);
    ASSERT_TRUE(waitSynchronised(VX25));
    deviceState->disconnect();
    ASSERT_TRUE(waitDisconnected());
    // This half differs from the first: there is a facade to lock, but its amplifier is
    // disconnected. Checking the pointer alone would therefore start a resynchronisation that
    // never ends.
    ASSERT_TRUE(facade()) << "the manager keeps the last facade";
    deviceState->resync();
    EXPECT_FALSE(deviceState->resynchronizing.value());
}

TEST_F(DeviceStateOnAmps, AConnectionThatCannotOpenLeavesNothingConnected)
{
    const auto connectedAmp = plug(VX25);
    start();
    ASSERT_TRUE(waitSynchronised(VX25));
    const auto refusing = usb.plug(VX40s, {}, 0);
    // Set before the connection is tried. The amplifier is still enumerated, but opening it fails.
    refusing.device->refuseOpens(true);

    deviceState->connectTo(infoOf(VX40s)); // closes the Brantor VX25 first, then fails to open
    EXPECT_FALSE(manager->isConnected());
    EXPECT_FALSE(deviceState->connected.value());
    // The failure shows as soon as connectTo() returns, so nothing has to be pumped before these
    // checks.
    EXPECT_FALSE(deviceState->connectionStarted.value());
    EXPECT_FALSE(deviceState->synchronizing.value());
    EXPECT_EQ(deviceState->connectingFamily.value(), Device::BrantorVX);

    // The same amplifier then connects normally, so the failed attempt has left nothing behind
    // that blocks another one.
    refusing.device->refuseOpens(false);
    deviceState->connectTo(infoOf(VX40s));
    ASSERT_TRUE(waitSynchronised(VX40s));
}

TEST_F(DeviceStateOnAmps, ReportsPendingWhenItIsDestroyedAreDropped)
{
    const auto amp = plug(VX25);
    // Slows the synchronisation down, so that reports are still to come when the device state is
    // destroyed.
    amp.amp->setAnswerDelay(5ms);
    start();
    ASSERT_TRUE(pump_until([&] { return deviceState->connectionStarted.value(); }));
    stop(); // the synchronisation goes on reporting, to nobody
    // The device state can no longer be asked, so progress is read from the amplifier's own phase
    // and from the slot the facade knows.
    ASSERT_TRUE(
        pump_until([&] { return !amp.amp->inPhase(::SYNC_BEGIN) && facade()->currentAmpIndex().isSlot(); }));
    ASSERT_TRUE(pump_posted());
    // Only the listener has gone. The manager keeps the connection open and completes the
    // synchronisation without it.
    EXPECT_TRUE(manager->isConnected());
}

} // namespace
} // namespace qoru::vael::ui
