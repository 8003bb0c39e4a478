// SPDX-License-Identifier: GPL-3.0-or-later
// The device model's node and parameter edits with their undo steps, and its settings, status
// reports and backup.

#include "DeviceModelHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace qoru::vael::model::test {
namespace {

using namespace qoru::vael::events;
using Strings = std::vector<std::string>;

// Takes the constructor arguments of E and returns the event through the base pointer with its
// flag already set. The flag has to be set before the event is queued, because the model decides
// while applying a replacement or an insertion whether it records an undo step for it.
template <typename E, typename... Args> EventPtr unsolicited(Args&&... args)
{
    EventPtr event = make<E>(std::forward<Args>(args)...);
    event->unsolicited = true;
    return event;
}

// Flattens the chain, in signal order, into strings such as "stomp:ZELT_AmberDrive". Comparing the
// whole list checks the order, the node ids and the units at once, and .at(i) checks a single
// position.
Strings unitsOf(const SignalChainModel& preset)
{
    Strings units;
    for (const auto& node : preset.nodeModelChainer()) {
        units.push_back(node.nodeId() + ":" + node.talsenId());
    }
    return units;
}

// ---- node operations ---------------------------------------------------------------------------

/// A model of one family with its empty preset in slot 0, loaded.
class NodeEdits : public ::testing::TestWithParam<Device> {
protected:
    // A slot report for index 0 on an empty list appends the preset, so the load that follows
    // finds something in slot 0; the other way round the load would have nothing to take. The load
    // leaves one undo step, "Loaded preset 1". Taking the log afterwards leaves each test with its
    // own publications.
    void SetUp() override
    {
        h.apply<PresetRequestedEvent>(0, presetDocument(h.family, "PRESET A"));
        h.apply<LoadPresetEvent>(0);
        h.log.take();
    }

    // Each call fetches the model's current preset again, so a list taken before an edit does not
    // change with it. Keep the result when several positions must come from the same state.
    Strings units() { return unitsOf(h.model->currentSignalChainModel()); }
    // The families differ in their amplifier unit and in the two nodes behind it: BrantorVX runs
    // stomp, mod, amp, delay, reverb, and DravikVX runs stomp, mod, amp, eq, delay. These helpers
    // supply the differing parts so that one test body fits both.
    std::string amp() const { return h.family == Device::BrantorVX ? "ZELT_Cadence" : "ZELT_Deepwell"; }
    std::string last() const { return h.family == Device::BrantorVX ? "reverb" : "delay"; }
    std::string fourth() const { return h.family == Device::BrantorVX ? "delay" : "eq"; }
    std::string lastUnit() const { return h.model->undoLabels().back(); }

    DeviceModelHarness h { GetParam() };
};

TEST_P(NodeEdits, UnsolicitedSwapRecordsAStep)
{
    // The form of apply that builds the event from its arguments leaves no chance to set the flag,
    // so a flagged event is made first and handed over in a list.
    std::vector<EventPtr> events;
    events.push_back(unsolicited<NodeReplacedEvent>("stomp", "stomp", "ZELT_AmberDrive"));
    h.apply(std::move(events));
    EXPECT_EQ(units(),
        (Strings { "stomp:ZELT_AmberDrive", "mod:ZELT_Passthru", "amp:" + amp(), fourth() + ":ZELT_Passthru",
            last() + ":ZELT_Passthru" }));
    // The step is recorded before the changed chain is published, hence the undo state comes
    // first. It reads "1 0" because the load step now lies below the new one and nothing lies
    // above it. The chain's context is the id of the replaced node.
    EXPECT_EQ(h.log.take(),
        (Strings { "UndoRedoState 1 0", "CurrentSignalChain Preset A slot=0 load=0 ctx=stomp" }));
    EXPECT_EQ(lastUnit(), "Effect swapped");
}

// Without the flag a replacement changes the chain and publishes it, but the history stays at the
// load step and no undo state is published. For the editor's own actions a step comes with the
// completed action instead.
TEST_P(NodeEdits, TheEditorsOwnReplacementRecordsNothing)
{
    h.apply<NodeReplacedEvent>("mod", "mod", "ZELT_SilkChorus");
    // Deleting an effect in the editor puts the empty unit back in its place.
    h.apply<NodeReplacedEvent>("mod", "mod", "ZELT_Passthru");
    EXPECT_EQ(units()[1], "mod:ZELT_Passthru");
    EXPECT_EQ(h.log.take(),
        (Strings { "CurrentSignalChain Preset A slot=0 load=0 ctx=mod",
            "CurrentSignalChain Preset A slot=0 load=0 ctx=mod" }));
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" });
}

// The gain edit comes from the editor, so it is pending and has no step yet. The swap must store
// it first, or one undo would take back both the knob and the effect. The two steps end up in the
// order in which the edits were made.
TEST_P(NodeEdits, ReplacementWithPendingEditsRecordsThemFirst)
{
    h.apply<ParamTypeEvent<float>>("amp", "gain", 0.7f, false);
    std::vector<EventPtr> events;
    events.push_back(unsolicited<NodeReplacedEvent>("stomp", "stomp", "ZELT_AmberDrive"));
    h.apply(std::move(events));
    // Labels are compared exactly: edits stored ahead of a swap read "Parameter Changed", while
    // those stored because another knob was turned or an undo was asked for read "Parameter
    // changed".
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 1", "Parameter Changed", "Effect swapped" }));
}

// The new node takes the position right behind "stomp", index 1, and the chain grows from five
// nodes to six. The context names the new node "stomp2", not the one it was placed behind.
TEST_P(NodeEdits, UnsolicitedInsertRecordsAnAddedEffect)
{
    std::vector<EventPtr> events;
    events.push_back(unsolicited<NodeInsertedAfterEvent>("stomp", "stomp2", "ZELT_AmberDrive"));
    h.apply(std::move(events));
    EXPECT_EQ(units().at(1), "stomp2:ZELT_AmberDrive");
    EXPECT_EQ(units().size(), 6u);
    EXPECT_EQ(h.log.take().back(), "CurrentSignalChain Preset A slot=0 load=0 ctx=stomp2");
    EXPECT_EQ(lastUnit(), "Effect added");
}

// The commands take unit, neighbour, new id, while the event takes neighbour, new id, unit. All of
// these are strings, so a mixed-up order would still compile; the resulting chain pre, stomp, mod2
// shows that each argument reached its place.
TEST_P(NodeEdits, CommandsQueueTheirEventsWithTheArgumentsReordered)
{
    h.model->insertNodeAfter("ZELT_SilkChorus", "stomp", "mod2");
    h.model->insertNodeBefore("ZELT_AmberDrive", "stomp", "pre");
    // The commands have merely queued their events by now; the chain may be read once the model
    // has worked through them.
    h.settle();
    const Strings ids = units();
    EXPECT_EQ(ids.at(0), "pre:ZELT_AmberDrive");
    EXPECT_EQ(ids.at(1), "stomp:ZELT_Passthru");
    EXPECT_EQ(ids.at(2), "mod2:ZELT_SilkChorus");
    // Commands are not unsolicited: the user interface records them when its action ends.
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" });
}

// A deletion records its step without the unsolicited flag, unlike a replacement or an insertion.
// The step and the publication do not depend on whether the node was found: deleting "nowhere"
// leaves four nodes, yet adds a second "Effect removed" and publishes with the missing id as
// context.
TEST_P(NodeEdits, DeleteRemovesTheNodeAndRecordsEvenWhenItIsMissing)
{
    h.apply<DeleteNodeEvent>("mod");
    EXPECT_EQ(units().size(), 4u);
    EXPECT_EQ(units().at(1), "amp:" + amp());
    EXPECT_EQ(h.log.take().back(), "CurrentSignalChain Preset A slot=0 load=0 ctx=mod");
    h.apply<DeleteNodeEvent>("nowhere");
    EXPECT_EQ(units().size(), 4u);
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 1", "Effect removed", "Effect removed" }));
    EXPECT_EQ(h.log.take().back(), "CurrentSignalChain Preset A slot=0 load=0 ctx=nowhere");
}

// The target index counts positions before the node is taken out. Moving 0 to 3 in stomp, mod,
// amp, x, y therefore puts stomp behind amp, at index 2, and not at index 3.
TEST_P(NodeEdits, MovePublishesWithoutContextAndDropsTheMarker)
{
    h.apply<NodeReplacedEvent>("stomp", "stomp", "ZELT_AmberDrive");
    h.apply<CaptureMarkerEvent>("Effect chooser");
    h.model->moveNode(0, 3);
    h.settle();
    EXPECT_EQ(units().at(0), "mod:ZELT_Passthru");
    EXPECT_EQ(units().at(2), "stomp:ZELT_AmberDrive");
    // The context is empty because a move concerns the whole chain rather than one node. The
    // marker captured before it is gone afterwards, so the restore below sends nothing to the
    // amplifier.
    EXPECT_EQ(h.log.take().back(), "CurrentSignalChain Preset A slot=0 load=0 ctx=");
    EXPECT_EQ(lastUnit(), "Effect moved");
    h.apply<RestoreMarkerEvent>();
    EXPECT_TRUE(h.sent().empty());
}

// A unit name that cannot be resolved leaves the old unit in place, and index 9 lies outside the
// five nodes. Neither edit publishes or records anything, so the window and the history stay in
// step with the unchanged chain.
TEST_P(NodeEdits, UnknownUnitOrIndexChangesNothing)
{
    h.apply<NodeReplacedEvent>("stomp", "stomp", "ZELT_NoSuchUnit");
    h.apply<MoveNodeEvent>(9, 0);
    EXPECT_EQ(units().at(0), "stomp:ZELT_Passthru");
    EXPECT_EQ(units().size(), 5u);
    EXPECT_TRUE(h.log.take().empty());
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" });
}

// Debug lines are compiled in; the logger's level decides whether they appear.
TEST_P(NodeEdits, AReplacementIsLoggedAtDebugLevelOnly)
{
    // The whole line is matched, level included, and occurrences are counted. The same replacement
    // runs twice, once at each level, so a total of one shows that the first run wrote nothing.
    const std::string line = "debug *** NodeModelChainer::replaceNode ZELT_AmberDrive : stomp";
    // The level belongs to spdlog's process-wide default logger, so the test sets it before each
    // replacement instead of relying on what an earlier test left behind.
    spdlog::default_logger()->set_level(spdlog::level::info);
    h.apply<NodeReplacedEvent>("stomp", "stomp", "ZELT_AmberDrive");
    const auto quiet = h.logs.lines();
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), line), 0);
    spdlog::default_logger()->set_level(spdlog::level::debug);
    h.apply<NodeReplacedEvent>("stomp", "stomp", "ZELT_AmberDrive");
    const auto lines = h.logs.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1);
}

// The generator replaces the numeric suffixes of the instances by family names. GoogleTest accepts
// only letters, digits and underscores there, and the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Families, NodeEdits, ::testing::Values(Device::BrantorVX, Device::DravikVX),
    [](const auto& testInfo) { return testInfo.param == Device::BrantorVX ? "BrantorVX" : "DravikVX"; });

// ---- parameter edits ---------------------------------------------------------------------------

/// Slot 0 loaded with an Amber Drive in "stomp": history "Loaded preset 1".
class ParameterEdits : public ::testing::Test {
protected:
    // The Amber Drive matters here: it gives "stomp" a bypass and the switch "midHump", which the
    // tests below set. The final false stores the unit as not bypassed.
    void SetUp() override
    {
        h.apply<PresetRequestedEvent>(
            0, presetDocumentWithStomp(h.family, "PRESET A", "ZELT_AmberDrive", false));
        h.apply<LoadPresetEvent>(0);
        h.log.take();
    }

    // The last argument tells who turned the knob. False is the editor: the edit becomes pending
    // and may record a step. True is the amplifier: the value is taken over, and the control is
    // asked to follow it.
    void set(const std::string& node, const std::string& id, float value, bool fromAmp)
    {
        h.apply<ParamTypeEvent<float>>(node, id, value, fromAmp);
    }

    // The read is one single expression on purpose of lifetime: the temporary preset copy lives
    // until its end, and with it the parameter that forId hands out as a weak pointer. Split into
    // steps, it would need a named copy of the preset.
    float current(const std::string& node, const std::string& id)
    {
        return h.model->currentSignalChainModel()
            .nodeModelChainer()
            .nodeModelForId(node)
            .parameters()
            .forId(id)
            .lock()
            ->valueFloat();
    }

    /// The document the model sends for one undo.
    std::string undoDocument()
    {
        // Draining empties the device's queue, so a second call sees just what its own undo sent.
        // If nothing was sent, the test is marked as failed and goes on with an empty document.
        h.apply<UndoEvent>();
        for (const auto& event : h.device.drain()) {
            if (const auto* set = ni::type_cast<CurrentPresetSetEvent>(event.get()))
                return set->presetData;
        }
        ADD_FAILURE() << "undo sent nothing";
        return {};
    }

    DeviceModelHarness h { Device::BrantorVX };
};

// The first edit turns the state to "1 0" although no step was added: an undo could now go back
// from the pending value 0.8 to the load step. The second edit of the same knob leaves that state
// as it was, so it is not published again.
TEST_F(ParameterEdits, FirstAnswerRecordsNothingAndMakesUndoPossible)
{
    set("amp", "gain", 0.8f, false);
    EXPECT_EQ(h.log.take(), (Strings { "ParameterChanged amp.gain update=0", "UndoRedoState 1 0" }));
    EXPECT_FLOAT_EQ(current("amp", "gain"), 0.8f);
    set("amp", "gain", 0.6f, false);
    EXPECT_EQ(h.log.take(), Strings { "ParameterChanged amp.gain update=0" })
        << "still pending: no new state";
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" });
}

// The gain changes 0.1, 0.2 and 0.3 fold into one pending edit. The first bass change stores the
// preset as it was just before, with gain 0.3 and the old bass, and becomes pending itself. Undo
// then stores the bass change as a third step and returns to the second, which is the document
// checked here.
TEST_F(ParameterEdits, TurningAnotherKnobRecordsThePresetBeforeIt)
{
    const float bassBefore = current("amp", "bass");
    set("amp", "gain", 0.1f, false);
    set("amp", "gain", 0.2f, false);
    set("amp", "gain", 0.3f, false);
    set("amp", "bass", 0.9f, false);
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 1", "Parameter changed" }));
    // Undo first records the bass change, then steps back to the recorded step.
    const std::string document = undoDocument();
    EXPECT_FLOAT_EQ(documentValue(document, "amp", "gain").get<float>(), 0.3f);
    EXPECT_FLOAT_EQ(documentValue(document, "amp", "bass").get<float>(), bassBefore);
}

TEST_F(ParameterEdits, ChangesOnTheAmplifierRecordNothingButMoveTheKnob)
{
    set("amp", "gain", 0.1f, false);
    // Drops the two publications of the pending gain edit, so that the next comparison holds the
    // amplifier's change alone.
    h.log.take();
    set("amp", "bass", 0.9f, true);
    EXPECT_EQ(h.log.take(), Strings { "ParameterChanged amp.bass update=1" });
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" });
    // The amplifier's change still became the last parameter: the editor's next bass change
    // records nothing, its next gain change does.
    set("amp", "bass", 0.8f, false);
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" });
    set("amp", "gain", 0.2f, false);
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 1", "Parameter changed" }));
}

// A bypass asks its control to move even when the editor itself set it, where another parameter
// would publish update=0. The first entry is taken because the pending edit's undo state follows
// it.
TEST_F(ParameterEdits, BypassAlwaysMovesItsControl)
{
    h.apply<ParamTypeEvent<bool>>("stomp", "bypass", true, false);
    EXPECT_EQ(h.log.take().front(), "ParameterChanged stomp.bypass update=1");
    EXPECT_TRUE(h.model->currentSignalChainModel().nodeModelChainer().nodeModelForId("stomp").isBypassed());
}

TEST_F(ParameterEdits, EveryValueKindReachesItsParameter)
{
    h.apply<ParamTypeEvent<bool>>("stomp", "midHump", true, true);
    const SignalChainModel preset = h.model->currentSignalChainModel();
    EXPECT_TRUE(
        preset.nodeModelChainer().nodeModelForId("stomp").parameters().forId("midHump").lock()->valueBool());
    // A setter of the wrong kind is ignored, and still published.
    h.log.take();
    h.apply<ParamTypeEvent<int>>("amp", "gain", 3, true);
    EXPECT_EQ(h.log.take(), Strings { "ParameterChanged amp.gain update=1" });
}

// Neither edit may store the pending gain or become the last parameter. If "amp.nothing" became
// the last one, the gain change at the end would look like a turn to another knob and would record
// a step.
TEST_F(ParameterEdits, UnknownNodeOrParameterChangesNothing)
{
    set("amp", "gain", 0.1f, false);
    h.log.take();
    set("nowhere", "gain", 0.5f, false);
    set("amp", "nothing", 0.5f, false);
    EXPECT_TRUE(h.log.take().empty());
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" })
        << "no step for an edit that did not happen";
    // The gain is still the last parameter: another gain change records nothing.
    set("amp", "gain", 0.2f, false);
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 1" });
}

// Position 1.0 is turned into the parameter's own value, also for the switch "midHump".
// PresetDocument counts as an editor's edit: the control is not moved and undo becomes possible.
// PresetLoad moves the control and leaves the undo state alone.
TEST_F(ParameterEdits, KnobPositionsAreConvertedAndMarkedByTheirOrigin)
{
    h.model->parameterNormalized("amp", "gain", 1.0, Notify::PresetDocument);
    h.model->parameterNormalized("stomp", "midHump", 1.0, Notify::PresetLoad);
    h.model->parameterNormalized("amp", "nothing", 1.0, Notify::PresetLoad);
    h.settle();
    EXPECT_EQ(h.log.take(),
        (Strings { "ParameterChanged amp.gain update=0", "UndoRedoState 1 0",
            "ParameterChanged stomp.midHump update=1" }));
    // An unknown parameter is passed over in silence, while an unknown node throws straight out of
    // the call, before anything is settled. Callers must therefore be ready for the exception on
    // their own thread.
    EXPECT_THROW(
        h.model->parameterNormalized("nowhere", "gain", 1.0, Notify::PresetLoad), std::runtime_error);
}

// ---- backup and unsupported messages -----------------------------------------------------------

class RecordingBackup : public backup::Backup {
public:
    // An empty text means success. With any other text, execute throws it after the model has been
    // read, which stands for a backup that breaks off.
    explicit RecordingBackup(std::string failure = {})
        : Backup("/nonexistent/backup.vael")
        , m_failure(std::move(failure))
    {
    }

    // Runs while the model is still handling the amplifier's confirmation and reads through the
    // public getters. Those getters must therefore stay usable from inside an event handler.
    void execute(VaelDeviceModel* model) override
    {
        family = model->deviceFamily();
        presets = model->presetListModel().size();
        gain = model->globalSettingsModel().usbGain();
        if (!m_failure.empty())
            throw std::runtime_error(m_failure);
    }

    Device family = Device::Unrecognized;
    std::size_t presets = 0;
    float gain = 0.0f;

private:
    std::string m_failure;
};

// StartBackup just hands over the executor; the work begins when the amplifier confirms with
// BackupBegin. The second number of BackupRestoreState is 0 at the start, 1 after success and 2
// after a failure, which also carries a text.
TEST(DeviceModelBackup, RunsOnceTheAmplifierConfirmsAndTellsItTheBackupEnded)
{
    DeviceModelHarness h(Device::DravikVX);
    h.fillList(4);
    h.apply<UsbGainRequestedEvent>(-6.0f);
    auto executor = std::make_shared<RecordingBackup>();
    h.apply<StartBackup>(executor);
    h.log.take();
    h.apply<ModalStatusEvent>(true, ModalState::Type::BackupBegin);

    EXPECT_EQ(
        h.log.take(), (Strings { "ModalState 1 2", "BackupRestoreState 0 0 ", "BackupRestoreState 0 1 " }));
    // The end is reported to the amplifier after a success and after a failure alike; the missing
    // executor below leads to the same message.
    EXPECT_EQ(h.sent(), Strings { "ModalStatusEvent 0 3" });
    EXPECT_EQ(executor->family, Device::DravikVX);
    EXPECT_EQ(executor->presets, 4u);
    EXPECT_EQ(executor->gain, -6.0f);
    // A count of one means that the test holds the last reference. The model gives its own up with
    // the run, which is why the next confirmation finds no executor.
    EXPECT_EQ(executor.use_count(), 1) << "the model released the executor";

    // A second confirmation without a new executor fails.
    h.apply<ModalStatusEvent>(true, ModalState::Type::BackupBegin);
    EXPECT_EQ(h.log.take().back(), "BackupRestoreState 0 2 backup executor not set!");
    EXPECT_EQ(h.sent(), Strings { "ModalStatusEvent 0 3" });
}

// The exception stays inside the model. Its text appears unchanged in the published state and,
// behind "Failed backup: ", in the log.
TEST(DeviceModelBackup, AFailingExecutorIsReportedWithItsText)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.apply<StartBackup>(std::make_shared<RecordingBackup>(
        "Did not retrieve correct number of presets. Found 0, require 60!"));
    h.log.take();
    h.apply<ModalStatusEvent>(true, ModalState::Type::BackupBegin);
    EXPECT_EQ(h.log.take().back(),
        "BackupRestoreState 0 2 Did not retrieve correct number of presets. Found 0, require 60!");
    EXPECT_EQ(h.sent(), Strings { "ModalStatusEvent 0 3" });
    const auto lines = h.logs.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "error Failed backup: Did not retrieve correct number of presets. Found 0, require 60!"),
        lines.end());
}

// With the handler removed there is nobody to tell about the end, but subscribers still get the
// failure. The model has to check for the handler before it sends.
TEST(DeviceModelBackup, WithoutADeviceHandlerNothingIsSent)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.model->eventHandler(nullptr);
    h.apply<ModalStatusEvent>(true, ModalState::Type::BackupBegin);
    EXPECT_EQ(h.log.take().back(), "BackupRestoreState 0 2 backup executor not set!");
    EXPECT_TRUE(h.sent().empty());
}

// A request is left waiting in the device's queue before each refusal. A factory restore in
// progress removes it, and does so before the message is published; a refusal for an invalid
// parameter leaves it waiting, so one message remains at the end.
TEST(DeviceModelUnsupported, FactoryRestoreInProgressDropsTheDevicesQueueFirst)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.device.sendMessage<RequestUsbGainEvent>();
    h.apply<UnsupportedEvent>(interface::UnsupportedErrorType::FactoryRestoreInProgress);
    EXPECT_EQ(h.log.take(), (Strings { "device clearQueue", "UnsupportedMessage 5" }));
    EXPECT_TRUE(h.sent().empty());

    h.device.sendMessage<RequestUsbGainEvent>();
    h.apply<UnsupportedEvent>(interface::UnsupportedErrorType::InvalidParam);
    EXPECT_EQ(h.log.take(), Strings { "UnsupportedMessage 2" });
    EXPECT_EQ(h.sent().size(), 1u);
    const auto lines = h.logs.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "warning *** VaelDeviceModelEventHandler received Unsupported Event! 2"),
        lines.end());
}

// Both values live in one settings object, and each report must replace its own part alone. The
// order slots, gain, slots tests this in both directions.
TEST(DeviceModelSettings, GainAndSlotsKeepEachOther)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.apply<QASlotsRequestedEvent>(std::vector<AmpIndex> { 3, 7 });
    h.apply<UsbGainRequestedEvent>(-3.5f);
    const GlobalSettingsModel settings = h.model->globalSettingsModel();
    EXPECT_EQ(settings.usbGain(), -3.5f);
    EXPECT_EQ(settings.qaSlots(), (std::vector<AmpIndex> { 3, 7 }));
    h.apply<QASlotsRequestedEvent>(std::vector<AmpIndex> { 1 });
    EXPECT_EQ(h.model->globalSettingsModel().usbGain(), -3.5f);
}

// A wire value of 2^31 arrives as slot index 2^31 - 1; 61 and above name no slot of the amplifier.
TEST(DeviceModelSettings, QuickAccessSlotsTheAmplifierDoesNotHaveAreDroppedAndNeverBackedUp)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.log.take();
    h.apply<QASlotsRequestedEvent>(std::vector<AmpIndex> { 4, 2147483647, 60, -2, 59, -1 });
    // Of the six positions, 4 and 59 are valid slots and the last -1 means an unused position.
    // 2147483647, 60 and -2 are replaced by -1 rather than removed, so that 59 keeps its position.
    EXPECT_EQ(h.log.take(), Strings { "QASlots 4 -1 -1 -1 59 -1" });
    EXPECT_EQ(h.model->globalSettingsModel().qaSlots(), (std::vector<AmpIndex> { 4, -1, -1, -1, 59, -1 }));
    nlohmann::json settings;
    h.model->globalSettingsModel().serialize(settings);
    // The backup counts slots from 1 and writes 0 for an unused position: 4 becomes 5, 59 becomes
    // 60 and -1 becomes 0.
    EXPECT_EQ(settings["qa_slots"], nlohmann::json({ 5, 0, 0, 0, 60, 0 }));
    const auto lines = h.logs.lines();
    // Three warnings for three dropped values; the unused position -1 gives none. Positions are
    // counted from 1 in the text, so 2147483647 stands at position 2.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
            [](const std::string& line) { return line.find("quick-access position") != std::string::npos; }),
        3);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "warning *** VaelDeviceModel::qaSlots quick-access position 2: slot index 2147483647 is "
                  "outside 0..59; dropped"),
        lines.end());
}

// The end of a sync replaces the history by the single step "Current preset" and forgets the
// pending gain edit. If the edit stayed pending, the undo below would store it and send a
// document.
TEST(DeviceModelSettings, SyncEndLeavesOneStepNothingToUndo)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(2);
    h.apply<LoadPresetEvent>(1);
    h.apply<ParamTypeEvent<float>>("amp", "gain", 0.5f, false);
    h.apply<ModalStatusEvent>(false, ModalState::Type::SyncEnd);
    EXPECT_EQ(h.model->undoLabels(), Strings { "Current preset" });
    h.log.take();
    h.apply<UndoEvent>();
    EXPECT_TRUE(h.sent().empty());
    EXPECT_TRUE(h.log.take().empty());
}

} // namespace
} // namespace qoru::vael::model::test
