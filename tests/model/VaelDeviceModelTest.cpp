// SPDX-License-Identifier: GPL-3.0-or-later
// The device model's state, its handling of preset and slot events with the order of what it
// publishes, its undo history and marker, and copies taken while its thread writes.

#include "DeviceModelHarness.h"

#include "model/UndoStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qoru::vael::model::test {
namespace {

using namespace qoru::vael::events;
using Strings = std::vector<std::string>;

// Searches for a part of a line, so a test can leave out wording that belongs to a library. It
// looks at the lines present at the moment of the call; apply the event first.
bool logged(const DeviceModelHarness& h, const std::string& text)
{
    const auto lines = h.logs.lines();
    return std::any_of(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The model knows its family from the start, but its current preset has none until one arrives,
// hence Unrecognized. The current slot is -1 and the history is empty, not a single step.
TEST(VaelDeviceModel, StartsEmptyForItsFamily)
{
    VaelDeviceModel model(Device::DravikVX);
    EXPECT_EQ(model.deviceFamily(), Device::DravikVX);
    EXPECT_EQ(model.currentAmpIndex(), AmpIndex(-1));
    EXPECT_FALSE(model.isDirty());
    EXPECT_EQ(model.presetListModel().size(), 0u);
    EXPECT_EQ(model.globalSettingsModel().usbGain(), 0.0f);
    EXPECT_TRUE(model.globalSettingsModel().qaSlots().empty());
    EXPECT_EQ(model.currentSignalChainModel().family(), Device::Unrecognized);
    EXPECT_EQ(model.currentSignalChainModel().nodeModelChainer().size(), 0u);
    EXPECT_TRUE(model.undoLabels().empty());
}

// The null pointer is refused in the sender's own call, before it can reach the model's thread,
// where no caller could catch the exception.
TEST(VaelDeviceModel, NullEventIsRefused)
{
    VaelDeviceModel model(Device::BrantorVX);
    try {
        model.sendMessage(EventPtr());
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "null items may not be placed in the queue");
    }
}

// ---- publication orders ------------------------------------------------------------------------

using EventList = std::function<std::vector<EventPtr>(Device)>;

// One row of the table. The events are stored as functions because documents depend on the family,
// and because applied events are handed over to the model, so each run needs new ones.
struct PublicationCase {
    std::string name;
    /// Applied after three slots were filled; its publications are not compared.
    EventList before;
    EventList events;
    Strings expected;
};

// GoogleTest prints the parameter of a failing test through this operator; without it the struct
// would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const PublicationCase& c)
{
    return out << c.name;
}

// Moves each event into the vector, in the order of the arguments. A braced vector initialiser
// would copy its elements instead, and events are handed over rather than shared.
template <typename... E> std::vector<EventPtr> list(E... events)
{
    std::vector<EventPtr> result;
    (result.push_back(std::move(events)), ...);
    return result;
}

EventList none()
{
    return [](Device) { return std::vector<EventPtr>(); };
}

EventList loadSlot0()
{
    return [](Device) { return list(make<LoadPresetEvent>(0)); };
}

// Slot 0 loaded, then a factory preset auditioned.
EventList auditionAfterSlot0()
{
    // Afterwards the audition's document is the current preset while the loaded slot is still 0.
    // The cases built on this check that slot changes carry the number along without touching the
    // auditioned preset.
    return [](Device f) {
        return list(make<LoadPresetEvent>(0), make<AuditionPresetEvent>(presetDocument(f, "FACTORY ONE")));
    };
}

// What a successful load publishes, in order. The first undo state comes from clearing the history
// and the second from storing the load step. Both read "0 0", since a single step has nothing
// below or above it. The chain follows, then the selection.
const Strings loadedSlot0 { "UndoRedoState 0 0", "UndoRedoState 0 0",
    "CurrentSignalChain Preset A slot=0 load=1 ctx=", "SelectedPresetIndex 0 Preset A" };

// The first list is taken by value and extended, so shared constants such as loadedSlot0 stay
// unchanged.
Strings plus(Strings a, const Strings& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each row starts with slots "Preset A" to "Preset C". A report for index 3 appends, being equal
// to the size, while index 5 stores nothing. Shift targets count before removal: (0, 3) puts slot
// 0 at index 2. Rows use loadedSlot0, which must stay defined above this table so that it is
// initialised first.
const std::vector<PublicationCase> publicationCases {
    { "LoadSlot", none(), loadSlot0(), plus(loadedSlot0, { "IsAuditioning 0" }) },
    { "LoadNoSlot", none(), [](Device) { return list(make<LoadPresetEvent>(-1)); }, { "IsAuditioning 0" } },
    { "LoadBeyondList", none(), [](Device) { return list(make<LoadPresetEvent>(3)); },
        { "UndoRedoState 0 0", "IsAuditioning 0" } },
    { "LoadWithBypassStates", none(),
        [](Device) { return list(make<CurrentLoadedPresetBypassEvent>(0, std::vector<bool>())); },
        loadedSlot0 },
    { "Selection", none(), [](Device) { return list(make<CurrentDisplayedPresetEvent>(2)); },
        { "SelectedPresetIndex 2 Preset C" } },
    { "SelectionBeyondList", none(), [](Device) { return list(make<CurrentDisplayedPresetEvent>(3)); }, {} },
    { "SlotReportAppends", none(),
        [](Device f) { return list(make<PresetRequestedEvent>(3, presetDocument(f, "PRESET D"))); },
        { "CurrentPresetList 4" } },
    { "SlotReportReplaces", none(),
        [](Device f) { return list(make<PresetRequestedEvent>(1, presetDocument(f, "PRESET X"))); },
        { "CurrentPresetList 3" } },
    { "SlotReportBeyondListStoresNothing", none(),
        [](Device f) { return list(make<PresetRequestedEvent>(5, presetDocument(f, "PRESET X"))); }, {} },
    { "SavedUnderNewNameInCurrentSlot", loadSlot0(),
        [](Device) { return list(make<SaveCurrentPresetToEvent>(0, "NEW NAME        ")); },
        { "CurrentPresetList 3", "SelectedPresetIndex 0 New Name" } },
    { "SavedUnderSameName", loadSlot0(),
        [](Device) { return list(make<SaveCurrentPresetToEvent>(0, "PRESET A        ")); },
        { "CurrentPresetList 3" } },
    { "SavedBeforeAnyCurrentPresetStoresNothing", none(),
        [](Device) { return list(make<SaveCurrentPresetToEvent>(1, "NEW NAME        ")); }, {} },
    { "SavedIntoAnotherSlot", loadSlot0(),
        [](Device) { return list(make<SaveCurrentPresetToEvent>(2, "NEW NAME        ")); },
        { "CurrentPresetList 3" } },
    { "Swap", none(), [](Device) { return list(make<SwapPresetEvent>(0, 2)); }, { "CurrentPresetList 3" } },
    { "Shift", none(), [](Device) { return list(make<ShiftPresetEvent>(0, 2)); }, { "CurrentPresetList 3" } },
    // The loaded preset's slot follows it; the preset itself stays as it is, edits included.
    { "SwapTakesTheLoadedPresetAlong", loadSlot0(), [](Device) { return list(make<SwapPresetEvent>(0, 2)); },
        { "CurrentPresetList 3", "SelectedPresetIndex 2 Preset A" } },
    { "ShiftTakesTheLoadedPresetAlong", loadSlot0(),
        [](Device) { return list(make<ShiftPresetEvent>(0, 3)); },
        { "CurrentPresetList 3", "SelectedPresetIndex 2 Preset A" } },
    { "ShiftPastTheLoadedPresetMovesItUp", loadSlot0(),
        [](Device) { return list(make<ShiftPresetEvent>(2, 0)); },
        { "CurrentPresetList 3", "SelectedPresetIndex 1 Preset A" } },
    { "ShiftBehindTheLoadedPresetLeavesIt", loadSlot0(),
        [](Device) { return list(make<ShiftPresetEvent>(1, 3)); }, { "CurrentPresetList 3" } },
    // During an audition the window stays on the auditioned preset, which now belongs to the new slot.
    { "SwapDuringAnAuditionTakesTheLoadedSlotAlong", auditionAfterSlot0(),
        [](Device) { return list(make<SwapPresetEvent>(0, 2)); },
        { "CurrentPresetList 3", "CurrentSignalChain Factory One slot=2 load=0 ctx=undo" } },
    { "SelectionDuringAnAuditionKeepsIt", auditionAfterSlot0(),
        [](Device) { return list(make<CurrentDisplayedPresetEvent>(2)); },
        { "CurrentSignalChain Factory One slot=2 load=0 ctx=undo" } },
    { "SwapOutOfBounds", none(), [](Device) { return list(make<SwapPresetEvent>(0, 3)); }, {} },
    { "ClearCurrentSlotReloadsIt", loadSlot0(), [](Device) { return list(make<ClearPresetEvent>(0, false)); },
        { "CurrentPresetList 3", "UndoRedoState 0 0", "UndoRedoState 0 0",
            "CurrentSignalChain Empty slot=0 load=1 ctx=", "SelectedPresetIndex 0 Empty" } },
    { "ClearAnotherSlot", loadSlot0(), [](Device) { return list(make<ClearPresetEvent>(1, false)); },
        { "CurrentPresetList 3" } },
    { "ClearBeyondList", none(), [](Device) { return list(make<ClearPresetEvent>(3, false)); }, {} },
    { "Disconnection", loadSlot0(), [](Device) { return list(make<DisconnectionEvent>()); },
        { "CurrentPresetList 0" } },
    { "NewAudition", none(),
        [](Device f) { return list(make<AuditionPresetEvent>(presetDocument(f, "FACTORY ONE"))); },
        { "UndoRedoState 0 0", "UndoRedoState 0 0", "CurrentSignalChain Factory One slot=-1 load=0 ctx=" } },
    { "AuditionOfAnEditedPresetStartsUnedited",
        [](Device) { return list(make<PresetEditedStatusEvent>(true)); },
        [](Device f) { return list(make<AuditionPresetEvent>(presetDocument(f, "FACTORY ONE"))); },
        { "PresetIsDirty 0", "UndoRedoState 0 0", "UndoRedoState 0 0",
            "CurrentSignalChain Factory One slot=-1 load=0 ctx=" } },
    { "RepeatedAuditionKeepsHistory",
        [](Device f) { return list(make<AuditionPresetEvent>(presetDocument(f, "FACTORY ONE"))); },
        [](Device f) { return list(make<AuditionPresetEvent>(presetDocument(f, "FACTORY ONE"))); },
        { "CurrentSignalChain Factory One slot=-1 load=0 ctx=undo" } },
    { "CurrentPresetReportWithHistory", loadSlot0(),
        [](Device f) {
            // The report names slot 1, says the preset is edited and brings its document. The load
            // before it left a history, so the report counts as a return to a known state: it is
            // published with the context "undo", and no step is recorded.
            return list(make<CurrentPresetRequestedEvent>(1, true, presetDocument(f, "PRESET B")));
        },
        { "PresetIsDirty 1", "SelectedPresetIndex 1 Preset B",
            "CurrentSignalChain Preset B slot=1 load=0 ctx=undo" } },
    { "CurrentPresetReportWithoutHistory", none(),
        [](Device f) {
            // With an empty history the reported preset becomes its first step, which gives the
            // two undo states. Slot -1 equals the current one and the edited flag stays false, so
            // neither of them is published.
            return list(make<CurrentPresetRequestedEvent>(-1, false, presetDocument(f, "PRESET B")));
        },
        { "UndoRedoState 0 0", "UndoRedoState 0 0", "CurrentSignalChain Preset B slot=-1 load=0 ctx=" } },
    { "CurrentPresetReportNotJson", none(),
        [](Device) { return list(make<CurrentPresetRequestedEvent>(2, true, "{ not json")); },
        { "PresetIsDirty 1", "SelectedPresetIndex 2 Preset C" } },
    { "EditedTwicePublishesOnce", none(),
        [](Device) { return list(make<PresetEditedStatusEvent>(true), make<PresetEditedStatusEvent>(true)); },
        { "PresetIsDirty 1" } },
    { "AuditionStatusUnchanged", none(),
        [](Device) { return list(make<AuditionStatusRequestedEvent>(false)); }, { "IsAuditioning 0" } },
    { "AuditionEnded", none(), [](Device) { return list(make<ExitAuditioningEvent>()); },
        { "IsAuditioning 0" } },
    { "BatchAppliedInOrder", none(),
        [](Device) {
            // The batch counts as one event for the queue, and its parts are applied in the order
            // in which they were added: the edited flag first, then the whole load.
            auto batch = std::make_unique<CompoundEvents>();
            batch->addEvent(make<PresetEditedStatusEvent>(true));
            batch->addEvent(make<LoadPresetEvent>(1));
            return list(EventPtr(std::move(batch)));
        },
        { "PresetIsDirty 1", "UndoRedoState 0 0", "UndoRedoState 0 0",
            "CurrentSignalChain Preset B slot=1 load=1 ctx=", "SelectedPresetIndex 1 Preset B",
            "IsAuditioning 0" } },
    { "SyncBeginPublishesNothing", none(),
        [](Device) { return list(make<ModalStatusEvent>(true, ModalState::Type::SyncBegin)); }, {} },
    { "SyncEndStartsHistory", none(),
        [](Device) { return list(make<ModalStatusEvent>(false, ModalState::Type::SyncEnd)); },
        { "UndoRedoState 0 0", "UndoRedoState 0 0", "ModalState 0 1" } },
    { "RestoreBeginEmptiesList", none(),
        [](Device) { return list(make<ModalStatusEvent>(true, ModalState::Type::RestoreBegin)); },
        { "ModalState 1 4", "CurrentPresetList 0" } },
    { "FactoryRestoreBeginEmptiesList", none(),
        [](Device) { return list(make<ModalStatusEvent>(true, ModalState::Type::FactoryRestoreBegin)); },
        { "ModalState 1 8", "CurrentPresetList 0" } },
    { "TunerOn", none(),
        [](Device) { return list(make<ModalStatusEvent>(true, ModalState::Type::TunerEnable)); },
        { "ModalState 1 6" } },
    { "BackupWithoutExecutor", none(),
        [](Device) { return list(make<ModalStatusEvent>(true, ModalState::Type::BackupBegin)); },
        { "ModalState 1 2", "BackupRestoreState 0 0 ", "BackupRestoreState 0 2 backup executor not set!" } },
    { "NotTalking", none(), [](Device) { return list(make<ConnectionStatusRequestedEvent>(false)); },
        { "IsAmpTalking 0", "CommunicationTimeout 1" } },
    { "UsbGainTwice", none(),
        [](Device) { return list(make<UsbGainRequestedEvent>(-3.5f), make<UsbGainRequestedEvent>(-3.5f)); },
        { "UsbGain -3.5", "UsbGain -3.5" } },
    { "QuickAccessSlots", none(),
        [](Device) {
            // The unused position -1 is passed on in its place, not left out.
            return list(make<QASlotsRequestedEvent>(std::vector<AmpIndex> { 4, -1 }));
        },
        { "QASlots 4 -1" } },
    { "FirmwareVersion", none(), [](Device) { return list(make<FirmwareVersionRequestedEvent>("1.4.2")); },
        { "FirmwareVersion 1.4.2" } },
    { "UnsupportedMessage", none(),
        [](Device) { return list(make<UnsupportedEvent>(interface::UnsupportedErrorType::InvalidParam)); },
        { "UnsupportedMessage 2" } },
    { "RefusalOfACommandWithAnOrigin", none(),
        [](Device) {
            // The origin must be set before the event is handed over. With one set, the general
            // message is followed by a second publication that names the origin, 7, and the
            // reason, 4; the row above has no origin and publishes the message alone.
            auto refusal = make<UnsupportedEvent>(interface::UnsupportedErrorType::ParamOutOfBounds);
            refusal->origin = 7;
            return list(std::move(refusal));
        },
        { "UnsupportedMessage 4", "CommandRefused 7 4" } },
    { "StartBackupPublishesNothing", none(),
        [](Device) { return list(make<StartBackup>(std::shared_ptr<backup::Backup>())); }, {} },
};

class PublicationOrder : public ::testing::TestWithParam<std::tuple<PublicationCase, Device>> { };

// Compares the whole list, so a missing, additional or misplaced publication fails the case. The
// log is taken after the preparing events, which keeps their publications out of the comparison.
TEST_P(PublicationOrder, MatchesTable)
{
    const auto& [c, family] = GetParam();
    DeviceModelHarness h(family);
    h.fillList(3);
    h.apply(c.before(family));
    h.log.take();
    h.apply(c.events(family));
    EXPECT_EQ(h.log.take(), c.expected);
}

// Combines each row with both families. The expected texts name no family, so the order of
// publications has to be the same for the two.
INSTANTIATE_TEST_SUITE_P(Handlers, PublicationOrder,
    ::testing::Combine(
        ::testing::ValuesIn(publicationCases), ::testing::Values(Device::BrantorVX, Device::DravikVX)),
    [](const auto& testInfo) {
        // Gives names such as "LoadSlot_BrantorVX". GoogleTest requires them to be unique and made
        // of letters, digits and underscores, which also binds the names in the table.
        return std::get<0>(testInfo.param).name
            + (std::get<1>(testInfo.param) == Device::BrantorVX ? "_BrantorVX" : "_DravikVX");
    });

// ---- preset and slot handlers beyond their publications ----------------------------------------

TEST(VaelDeviceModelSlots, LateSlotReportIsWarnedAndTheNextHandshakeFillsTheList)
{
    // A report may replace an existing slot or append directly behind the last one. After the list
    // was emptied, index 2 is neither, so the report is dropped with a warning; stored anyway, it
    // would leave slots 0 and 1 undefined.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(3);
    h.apply<DisconnectionEvent>();
    // A report of the first handshake arrives after the list was emptied.
    h.apply<PresetRequestedEvent>(2, presetDocument(h.family, "LATE"));
    EXPECT_EQ(h.model->presetListModel().size(), 0u);
    EXPECT_TRUE(logged(h, "warning *** VaelDeviceModel::setPreset index out of bounds"));
    EXPECT_TRUE(logged(h, "*** Could be fast disconnect/connect during sync"));

    h.fillList(3);
    const PresetListModel slots = h.model->presetListModel();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots.signalChainModel(2).presetInfo().displayName(), "Preset C");
}

TEST(VaelDeviceModelSlots, FailuresAreLoggedAndOnlyUnknownClassesAreUnhandled)
{
    // Separates three outcomes: a known event whose document cannot be parsed is logged as a
    // failure of that event, SyncBegin is handled without a word, and an event the model has no
    // handling for is called unhandled. Exactly one such line means the first two were recognised.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(1);
    h.apply<CurrentPresetRequestedEvent>(0, false, "{ not json");
    h.apply<ModalStatusEvent>(true, ModalState::Type::SyncBegin);
    // A command for the amplifier that the model has no row for.
    h.apply<RequestUsbGainEvent>();
    EXPECT_TRUE(logged(h, "error CurrentPresetRequestedEvent failed [json.exception.parse_error"));
    const auto lines = h.logs.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "error Event was unhandled!"), 1);
}

// Reports carry the amplifier's own bytes: they reach the log escaped, so they cannot break a line or
// reach a terminal as a control sequence.
TEST(VaelDeviceModelSlots, TextFromTheAmplifierIsLoggedEscaped)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(1);
    // The first byte is no valid JSON, so the parser's own message quotes it. Text that reaches
    // the log through a library's exception must therefore be escaped too, not just the names the
    // model prints itself.
    h.apply<CurrentPresetRequestedEvent>(0, false, "\xff\x1b[2J");
    // The node and the parameter carry a line feed and an escape character. The hex escape ends
    // before the letter i, which is no hex digit, so the name is ga, one control byte, in.
    h.apply<ParamTypeEvent<float>>("no\nde", "ga\x1bin", 0.5f, true);
    EXPECT_TRUE(logged(h, "last read: '\\xff'"));
    EXPECT_TRUE(
        logged(h, "warning *** VaelDeviceModel::parameterValue unknown node no\\nde (parameter ga\\x1bin)"));
    // Goes through the complete log, so a raw byte would be found in whatever line it appeared.
    for (const auto& line : h.logs.lines()) {
        EXPECT_EQ(line.find_first_of("\n\r\x1b\xff"), std::string::npos) << line;
    }
}

// Labels count slots from 1, so slot index 1 reads "Loaded preset 2". The three slot reports
// before the load leave no steps of their own.
TEST(VaelDeviceModelSlots, LoadRecordsOneStepAndSetsTheSlot)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(3);
    h.apply<LoadPresetEvent>(1);
    EXPECT_EQ(h.model->currentAmpIndex(), AmpIndex(1));
    EXPECT_EQ(h.model->currentSignalChainModel().presetInfo().displayName(), "Preset B");
    EXPECT_EQ(h.model->undoLabels(), Strings { "Loaded preset 2" });
}

// A loaded slot plays what it stores: the amplifier's loaded-slot report without bypass bits takes
// the slot's stored states (those of the bits when they come), also on a return to the slot.
TEST(VaelDeviceModelSlots, ALoadedSlotPlaysTheBypassStatesItStores)
{
    // The name shows up in a failure message, load builds the event for a given slot, and the flag
    // is the expected state of "stomp" at the end.
    struct Case {
        const char* name;
        std::function<EventPtr(int)> load;
        bool stompBypassed;
    };
    // Slot 0 stores "stomp" as bypassed. A plain load and a report without bits both take that
    // state. In the third row the single bit false names the first node, "stomp", and wins over
    // the stored state.
    const std::vector<Case> cases {
        { "LoadedSlot", [](int slot) { return make<LoadPresetEvent>(slot); }, true },
        { "LoadedSlotWithoutBits",
            [](int slot) { return make<CurrentLoadedPresetBypassEvent>(slot, std::vector<bool>()); }, true },
        { "LoadedSlotWithBits",
            [](int slot) { return make<CurrentLoadedPresetBypassEvent>(slot, std::vector<bool> { false }); },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceModelHarness h(Device::BrantorVX);
        h.apply<PresetRequestedEvent>(
            0, presetDocumentWithStomp(h.family, "DRIVEN", "ZELT_AmberDrive", true));
        h.apply<PresetRequestedEvent>(
            1, presetDocumentWithStomp(h.family, "CLEAN", "ZELT_AmberDrive", false));
        // Slot 1 stores the opposite state, so the way 0, 1, 0 would reveal both a state left over
        // from slot 1 and one that slot 0 lost on its first load.
        for (const int slot : { 0, 1, 0 })
            h.apply(list(c.load(slot)));
        EXPECT_EQ(h.model->currentAmpIndex(), AmpIndex(0));
        EXPECT_EQ(h.model->currentSignalChainModel().nodeModelChainer().nodeModelForId("stomp").isBypassed(),
            c.stompBypassed);
    }
}

// Saved into its own slot under a new name, the current preset takes the name: a later save of the
// working copy stores the new name again, not the old one.
TEST(VaelDeviceModelSlots, ACurrentPresetSavedUnderANewNameKeepsIt)
{
    // Saving into the loaded slot, 1, renames the working copy. Saving into slot 2 afterwards
    // names that slot alone, so the working copy and slot 1 both keep the first new name,
    // including its inner spaces.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(3);
    h.apply<LoadPresetEvent>(1);
    h.apply<SaveCurrentPresetToEvent>(1, "SILKY   JAZZLAND");
    EXPECT_EQ(h.model->currentSignalChainModel().presetInfo().ampName(), "SILKY   JAZZLAND");
    h.apply<SaveCurrentPresetToEvent>(2, "ELSEWHERE       ");
    EXPECT_EQ(h.model->currentSignalChainModel().presetInfo().ampName(), "SILKY   JAZZLAND")
        << "a copy into another slot names only that slot";
    EXPECT_EQ(h.model->presetListModel().signalChainModel(1).presetInfo().ampName(), "SILKY   JAZZLAND");
}

// A marker captured before a swap reloads the preset it was captured on, in its new slot.
TEST(VaelDeviceModelSlots, AMarkerFollowsItsPresetThroughASwap)
{
    // The preset is unedited, so the marker restores it by loading its slot. The swap moves it
    // from 0 to 2, and the marker must go with it; a load of slot 0 would bring back the other
    // preset.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(3);
    h.apply<LoadPresetEvent>(0);
    h.apply<CaptureMarkerEvent>("Effect changed");
    h.apply<SwapPresetEvent>(0, 2);
    // Empties the device's queue, so that the comparison below holds what the restore sent and
    // nothing earlier.
    h.sent();
    h.apply<RestoreMarkerEvent>();
    EXPECT_EQ(h.sent(), Strings { "LoadPresetEvent 2" });
}

TEST(VaelDeviceModelSlots, StoredPresetsKeepNoBypassState)
{
    // The document says bypassed, yet the preset shown in the list is active.
    DeviceModelHarness h(Device::BrantorVX);
    h.apply<PresetRequestedEvent>(0, presetDocumentWithStomp(h.family, "DRIVEN", "ZELT_AmberDrive", true));
    EXPECT_FALSE(h.model->presetListModel()
                     .signalChainModel(0)
                     .nodeModelChainer()
                     .nodeModelForId("stomp")
                     .isBypassed());
}

// The list shows its presets without bypass, yet keeps each slot's stored states beside them, so
// that a backup holds them; they follow their preset through every change of the list.
TEST(VaelDeviceModelSlots, EachSlotKeepsTheBypassStatesItStores)
{
    DeviceModelHarness h(Device::BrantorVX);
    // Reads both views of a slot from the same copy of the list. It checks on each call that the
    // shown preset is not bypassed and returns the state kept beside it.
    const auto stompBypassed = [&](int slot) {
        const auto list = h.model->presetListModel();
        EXPECT_FALSE(list.signalChainModel(slot).nodeModelChainer().nodeModelForId("stomp").isBypassed());
        return list.storedPreset(slot).nodeModelChainer().nodeModelForId("stomp").isBypassed();
    };
    h.apply<PresetRequestedEvent>(0, presetDocumentWithStomp(h.family, "BYPASSED", "ZELT_AmberDrive", true));
    h.apply<PresetRequestedEvent>(1, presetDocumentWithStomp(h.family, "ACTIVE", "ZELT_AmberDrive", false));
    h.apply<PresetRequestedEvent>(2, presetDocumentWithStomp(h.family, "OTHER", "ZELT_AmberDrive", false));
    EXPECT_TRUE(stompBypassed(0));
    EXPECT_FALSE(stompBypassed(1));

    h.apply<SwapPresetEvent>(0, 1);
    EXPECT_FALSE(stompBypassed(0));
    EXPECT_TRUE(stompBypassed(1));
    // After the swap the slots are ACTIVE, BYPASSED, OTHER. The shift takes BYPASSED out of index
    // 1 and puts it before the old index 3, which is index 2 once the others have closed up.
    h.apply<ShiftPresetEvent>(1, 3); // slots ACTIVE, OTHER, BYPASSED
    EXPECT_EQ(h.model->presetListModel().storedPreset(2).presetInfo().displayName(), "Bypassed");
    EXPECT_TRUE(stompBypassed(2));
    // A copy of the list keeps them too.
    EXPECT_TRUE(h.model->presetListModel()
                    .copy()
                    .storedPreset(2)
                    .nodeModelChainer()
                    .nodeModelForId("stomp")
                    .isBypassed());

    // The amplifier stores its working copy with the working copy's states.
    h.apply<CurrentPresetRequestedEvent>(
        0, true, presetDocumentWithStomp(h.family, "WORKING", "ZELT_AmberDrive", true));
    // The save takes the states of the working copy, not those slot 1 had before. The working copy
    // reported above is bypassed, so the stored state of slot 1 becomes true.
    h.apply<SaveCurrentPresetToEvent>(1, "SAVED           ");
    EXPECT_TRUE(stompBypassed(1));
    // A slot read again takes what it now stores.
    h.apply<PresetRequestedEvent>(2, presetDocumentWithStomp(h.family, "BYPASSED", "ZELT_AmberDrive", false));
    EXPECT_FALSE(stompBypassed(2));
    h.apply<ClearPresetEvent>(1, false);
    // The cleared slot holds no unit with a bypass, so its list of states is empty; the state
    // saved there a moment ago must not survive.
    EXPECT_TRUE(bypassStatesOf(h.model->presetListModel().storedPreset(1)).empty());
}

TEST(VaelDeviceModelSlots, BypassStatesSkipTheAmplifierNode)
{
    // The bits count nodes without the amplifier. The three bits here reach stomp, mod and delay:
    // the third one belongs to chain index 3, not to index 2, where the amplifier sits. Reverb
    // gets no bit and stays active.
    DeviceModelHarness h(Device::BrantorVX);
    // Chain stomp, mod, amp, delay, reverb: bits name stomp, mod, delay, reverb.
    MutableSignalChainModel preset(
        SignalChainModel(nlohmann::json::parse(presetDocument(h.family, "FOUR")), h.family));
    auto& chain = preset.mutableNodeModelChainer();
    // Each of the four nodes needs a unit that has a bypass, since an empty one could not show
    // whether its bit arrived.
    for (const char* id : { "stomp", "mod", "delay", "reverb" }) {
        chain.replaceNode(id, NodeModelFactory::instance().create("ZELT_AmberDrive", h.family, id));
    }
    h.apply<PresetRequestedEvent>(0, preset.serializeToString());
    h.apply<CurrentLoadedPresetBypassEvent>(0, std::vector<bool> { true, false, true });

    const SignalChainModel current = h.model->currentSignalChainModel();
    const auto& nodes = current.nodeModelChainer();
    EXPECT_TRUE(nodes.nodeModelForId("stomp").isBypassed());
    EXPECT_FALSE(nodes.nodeModelForId("mod").isBypassed());
    EXPECT_TRUE(nodes.nodeModelForId("delay").isBypassed());
    EXPECT_FALSE(nodes.nodeModelForId("reverb").isBypassed());
}

// More bits than the preset has nodes besides the amplifier: the load fails with the chain's bounds
// error; the current preset and slot stay as they were, and the model goes on.
TEST(VaelDeviceModelSlots, ABypassListLongerThanTheChainLoadsNothing)
{
    // The chain has four nodes besides the amplifier, so nine bits run past its end. All of them
    // are true, so a load that stopped halfway would leave bypassed nodes behind.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(2);
    h.apply<LoadPresetEvent>(0);
    h.log.take();
    h.apply<CurrentLoadedPresetBypassEvent>(1, std::vector<bool>(9, true));
    EXPECT_TRUE(logged(h, "matchEvent failed: NodeModelChainer::nodeModelForIndex out of bounds"));
    // Calling rfind from position 0 tests whether the entry begins with the word, so the loop
    // finds a published chain whatever its name and slot are.
    for (const auto& entry : h.log.take())
        EXPECT_EQ(entry.rfind("CurrentSignalChain", 0), std::string::npos) << entry;
    EXPECT_EQ(h.model->currentAmpIndex(), AmpIndex(0));
    const SignalChainModel current = h.model->currentSignalChainModel();
    EXPECT_EQ(current.presetInfo().displayName(), "Preset A");
    // Checks each node by index: the bits that did fit must not have been written into the current
    // preset before the error.
    for (std::size_t i = 0; i < current.nodeModelChainer().size(); ++i)
        EXPECT_FALSE(current.nodeModelChainer().nodeModelForIndex(i).isBypassed()) << "node " << i;

    // Four bits fit exactly. The load succeeds, which shows that the failed one left the model
    // able to go on.
    h.apply<CurrentLoadedPresetBypassEvent>(1, std::vector<bool>(4, false));
    EXPECT_EQ(h.model->currentAmpIndex(), AmpIndex(1));
    EXPECT_EQ(h.model->currentSignalChainModel().presetInfo().displayName(), "Preset B");
}

// The amplifier sends a bit for every node but the amplifier, empty slots included; those and units
// without a bypass switch have nothing to set, and the load still follows the amplifier.
TEST(VaelDeviceModelSlots, BypassBitsOfNodesWithoutABypassArePassedOver)
{
    // Four true bits reach stomp, mod, delay and reverb. The empty units at mod and reverb use up
    // their bits without an error. A failure there would leave the model on its old preset while
    // the amplifier already plays the new one.
    DeviceModelHarness h(Device::BrantorVX);
    // Chain stomp, mod, amp, delay, reverb; only stomp and delay hold a unit with a bypass.
    MutableSignalChainModel preset(
        SignalChainModel(nlohmann::json::parse(presetDocument(h.family, "TWO")), h.family));
    auto& chain = preset.mutableNodeModelChainer();
    for (const char* id : { "stomp", "delay" })
        chain.replaceNode(id, NodeModelFactory::instance().create("ZELT_AmberDrive", h.family, id));
    h.apply<PresetRequestedEvent>(0, preset.serializeToString());
    h.apply<CurrentLoadedPresetBypassEvent>(0, std::vector<bool> { true, true, true, true });

    EXPECT_EQ(h.model->currentAmpIndex(), AmpIndex(0));
    const SignalChainModel current = h.model->currentSignalChainModel();
    EXPECT_EQ(current.presetInfo().displayName(), "Two");
    EXPECT_TRUE(current.nodeModelChainer().nodeModelForId("stomp").isBypassed());
    EXPECT_TRUE(current.nodeModelChainer().nodeModelForId("delay").isBypassed());
    EXPECT_FALSE(current.nodeModelChainer().nodeModelForId("mod").hasBypass());
}

// The slot receives a copy with the new name, and its shown preset has the bypass removed. Both
// changes must be made on the copy; the working copy keeps its name and its bypassed "stomp".
TEST(VaelDeviceModelSlots, SavingCopiesTheCurrentPresetWithoutBypassUnderTheNewName)
{
    DeviceModelHarness h(Device::DravikVX);
    h.fillList(2);
    h.apply<CurrentPresetRequestedEvent>(
        0, true, presetDocumentWithStomp(h.family, "PRESET A", "ZELT_AmberDrive", true));
    h.apply<SaveCurrentPresetToEvent>(1, "MY SOUND        ");

    const SignalChainModel saved = h.model->presetListModel().signalChainModel(1);
    EXPECT_EQ(saved.presetInfo().ampName(), "MY SOUND        ");
    EXPECT_EQ(saved.nodeModelChainer().nodeModelForId("stomp").talsenId(), "ZELT_AmberDrive");
    EXPECT_FALSE(saved.nodeModelChainer().nodeModelForId("stomp").isBypassed());
    // The current preset keeps its own name and bypass state.
    const SignalChainModel current = h.model->currentSignalChainModel();
    EXPECT_EQ(current.presetInfo().ampName(), "PRESET A        ");
    EXPECT_TRUE(current.nodeModelChainer().nodeModelForId("stomp").isBypassed());
}

// The four kinds of command are queued in order and settled once. The swap puts SECOND into slot 0
// before the load reads it. The edited flag comes last because it describes the preset that was
// just loaded.
TEST(VaelDeviceModelSlots, CommandsAreAppliedLikeTheAmplifiersAnswers)
{
    DeviceModelHarness h(Device::BrantorVX);
    // The document is a temporary string that ends with this statement, while the event may be
    // applied later. The text has to be taken over during the call.
    h.model->setPreset(presetDocument(h.family, "FIRST").c_str(), 0);
    h.model->setPreset(presetDocument(h.family, "SECOND").c_str(), 1);
    h.model->swapPresets(0, 1);
    h.model->load(AmpIndex(0));
    h.model->dirty(true);
    h.settle();
    EXPECT_EQ(h.model->currentSignalChainModel().presetInfo().displayName(), "Second");
    EXPECT_TRUE(h.model->isDirty());
    EXPECT_EQ(h.model->currentAmpIndex(), AmpIndex(0));
}

// ---- undo history ------------------------------------------------------------------------------

TEST(UndoStack, KeepsTheNewest128Snapshots)
{
    // The captures are numbered 0 to 128, one more than the stack holds. Number 0 is dropped, so
    // the oldest label is "1", and the position is 127, the last index, instead of 128.
    qoru::UndoStack<int> stack;
    for (int i = 0; i < 129; ++i) {
        stack.capture(i, std::to_string(i));
    }
    EXPECT_EQ(stack.size(), 128u);
    EXPECT_EQ(stack.at(0).label, "1");
    EXPECT_EQ(stack.index(), 127u);
    EXPECT_TRUE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
}

TEST(UndoStack, CaptureDropsTheRedoTailAndClearsPending)
{
    // From position 2 the capture removes "3" and "4" and appends "9" as index 3. Redo is refused
    // already while edits are pending, although two steps still lie above the position at that
    // time.
    qoru::UndoStack<int> stack;
    for (int i = 0; i < 5; ++i) {
        stack.capture(i, std::to_string(i));
    }
    stack.index(2);
    stack.pendingChange(true);
    EXPECT_FALSE(stack.canRedo()) << "pending edits would be overwritten";
    stack.capture(9, "9");
    EXPECT_EQ(stack.labels(), (Strings { "0", "1", "2", "9" }));
    EXPECT_EQ(stack.index(), 3u);
    EXPECT_FALSE(stack.pendingChange());
}

TEST(UndoStack, ClearKeepsPendingButStateSaysNothingToUndo)
{
    // Pending edits make undo possible just as long as there is a step to go back to. After the
    // clear the flag is still set but no step is left, so callers must ask canUndo and not the
    // flag. Setting a position in the empty stack throws.
    qoru::UndoStack<int> stack;
    stack.capture(1, "1");
    stack.pendingChange(true);
    EXPECT_TRUE(stack.canUndo());
    stack.clear();
    EXPECT_TRUE(stack.pendingChange());
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
    EXPECT_THROW(stack.index(0), std::out_of_range);
}

/// A model with three slots, slot 0 loaded: one step "Loaded preset 1".
class UndoRedo : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.fillList(3);
        h.apply<LoadPresetEvent>(0);
        h.log.take();
    }

    // The default is an edit made in the editor, which is the kind that becomes pending.
    void gain(float value, bool fromAmp = false)
    {
        h.apply<ParamTypeEvent<float>>("amp", "gain", value, fromAmp);
    }

    /// The documents the model sent, in order.
    std::vector<std::string> sentDocuments()
    {
        std::vector<std::string> documents;
        for (const auto& event : h.device.drain()) {
            if (const auto* set = ni::type_cast<CurrentPresetSetEvent>(event.get()))
                documents.push_back(set->presetData);
            else if (const auto* audition = ni::type_cast<AuditionPresetEvent>(event.get()))
                documents.push_back(audition->presetData);
        }
        return documents;
    }

    DeviceModelHarness h { Device::BrantorVX };
};

// The load step is both the oldest and the newest one. Neither request publishes a state, because
// nothing about it has changed.
TEST_F(UndoRedo, NothingToUndoOrRedoIsSilent)
{
    h.apply<UndoEvent>();
    h.apply<RedoEvent>();
    EXPECT_TRUE(h.log.take().empty());
    EXPECT_TRUE(h.sent().empty());
}

// A rename of the loaded slot is no step of the history: an undo after it sends the older preset
// under the new name, which the amplifier's slot keeps.
TEST_F(UndoRedo, UndoAfterARenameKeepsTheNewName)
{
    // The undo first stores the pending gain as a step and then sends the load step, which was
    // taken while the preset was still called "PRESET A". The name is replaced on the way out. The
    // redo sends the later step, also under the new name.
    gain(0.9f);
    h.apply<SaveCurrentPresetToEvent>(0, "RENAMED         ");
    h.apply<UndoEvent>();
    h.apply<RedoEvent>();
    const auto documents = sentDocuments();
    ASSERT_EQ(documents.size(), 2u);
    for (const auto& document : documents)
        EXPECT_EQ(documentName(document), "RENAMED");
}

TEST_F(UndoRedo, UndoRecordsPendingEditsSoRedoCanReturnToThem)
{
    // Leaves a pending edit with no step of its own. Without storing it first, the undo would have
    // nothing to return to on a later redo.
    gain(0.9f);
    h.log.take();

    h.apply<UndoEvent>();
    // Two states from one undo: "1 0" once the pending edit has become the second step, then "0 1"
    // after the position moved back to the first.
    EXPECT_EQ(h.log.take(), (Strings { "UndoRedoState 1 0", "UndoRedoState 0 1" }));
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 1", "Parameter changed" }));
    auto documents = sentDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_NE(documentValue(documents[0], "amp", "gain"), 0.9f);
    // The model's preset changes only when the amplifier reports it back.
    EXPECT_FLOAT_EQ(h.model->currentSignalChainModel()
                        .nodeModelChainer()
                        .nodeModelForId("amp")
                        .parameters()
                        .forId("gain")
                        .lock()
                        ->valueFloat(),
        0.9f);

    // The position returns to the second step. Nothing is pending this time, so a single state is
    // published.
    h.apply<RedoEvent>();
    EXPECT_EQ(h.log.take(), (Strings { "UndoRedoState 1 0" }));
    documents = sentDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_FLOAT_EQ(documentValue(documents[0], "amp", "gain").get<float>(), 0.9f);
}

// The amplifier answers an undo by reporting the document it was sent. The report must come back
// with the context "undo" and leave both steps alone; recorded as something new, it would remove
// the step a redo needs.
TEST_F(UndoRedo, TheAmplifiersAnswerComesBackAsUndo)
{
    gain(0.9f);
    h.apply<UndoEvent>();
    auto documents = sentDocuments();
    ASSERT_EQ(documents.size(), 1u);
    h.log.take();
    h.apply<CurrentPresetRequestedEvent>(0, false, documents[0]);
    EXPECT_EQ(h.log.take(),
        (Strings { "SelectedPresetIndex 0 Preset A", "CurrentSignalChain Preset A slot=0 load=0 ctx=undo" }));
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 1", "Parameter changed" }));
}

// During an audition the older step is sent as an audition too, not as the current preset. The
// history starts with the audition, and the completed action adds the second step that can be
// undone.
TEST_F(UndoRedo, WhileAuditioningTheSnapshotIsAuditioned)
{
    h.apply<AuditionPresetEvent>(presetDocument(h.family, "FACTORY ONE"));
    h.apply<UserActionCompleteEvent>("Effect changed");
    h.log.take();
    h.apply<UndoEvent>();
    EXPECT_EQ(h.sent(), Strings { "AuditionPresetEvent FACTORY ONE" });
    EXPECT_EQ(h.log.take(), Strings { "UndoRedoState 0 1" });
}

TEST_F(UndoRedo, RedoWithPendingEditsRecordsThemInsteadOfOverwritingThem)
{
    gain(0.9f);
    h.apply<UndoEvent>();
    // Feeds the undone document back as the amplifier's answer. The model's preset is now the load
    // step's again, while the step with gain 0.9 still lies above the position.
    h.apply<CurrentPresetRequestedEvent>(0, false, sentDocuments().at(0));
    // An edit of the same knob again: pending, with a redo step still above the position.
    gain(0.3f);
    h.log.take();

    // Instead of going up to the step with 0.9, the redo stores the pending 0.3. That capture
    // replaces the step above, so the history has two entries as before, and there is nothing left
    // to redo.
    h.apply<RedoEvent>();
    EXPECT_TRUE(h.sent().empty()) << "the pending edit would be overwritten on the amplifier";
    EXPECT_EQ(h.log.take(), Strings { "UndoRedoState 1 0" });
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 1", "Parameter changed" }));
    // Goes back from the step just stored to the load step, whose gain is neither 0.3 nor 0.9.
    h.apply<UndoEvent>();
    const auto documents = sentDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documentName(documents[0]), "PRESET A");
    EXPECT_NE(documentValue(documents[0], "amp", "gain"), 0.3f);
}

TEST_F(UndoRedo, ASnapshotThatCannotBeWrittenLeavesThePositionAlone)
{
    // Slot 1 renamed to bytes that are not UTF-8: its snapshot cannot be serialised.
    h.apply<SaveCurrentPresetToEvent>(1, "\xff\xfe BROKEN      ");
    // This load stores the snapshot with the unreadable name as the only step. The report that
    // follows gives the current preset a proper name without adding a step, and the completed
    // action stores a second one above.
    h.apply<LoadPresetEvent>(1);
    h.apply<CurrentPresetRequestedEvent>(1, false, presetDocument(h.family, "PRESET B"));
    h.apply<UserActionCompleteEvent>("Effect changed");
    h.log.take();
    h.sent();

    // The target is the first step, whose document cannot be written. The document must be made
    // before the position moves; moving first would leave the history one step behind what the
    // amplifier plays.
    h.apply<UndoEvent>();
    EXPECT_TRUE(h.log.take().empty());
    EXPECT_TRUE(h.sent().empty());
    // Still at the newest step: there is nothing to redo.
    h.apply<RedoEvent>();
    EXPECT_TRUE(h.sent().empty());
    EXPECT_TRUE(h.log.take().empty());
}

// The load step and 128 actions make 129, one above the limit of the history, so the oldest step
// is dropped.
TEST_F(UndoRedo, HistoryKeepsTheNewest128Steps)
{
    for (int action = 1; action <= 128; ++action) {
        // Queued without waiting in between; the single settle below lets the model work through
        // them in order.
        h.model->sendMessage<UserActionCompleteEvent>("Action " + std::to_string(action));
    }
    h.settle();
    const Strings labels = h.model->undoLabels();
    ASSERT_EQ(labels.size(), 128u);
    EXPECT_EQ(labels.front(), "Action 1") << "the load step went first";
    EXPECT_EQ(labels.back(), "Action 128");
}

// The load clears the history while the gain edit is still pending. The first state published must
// already read "0 0", although the pending flag alone would suggest that an undo is possible.
TEST_F(UndoRedo, ClearingTheHistoryIgnoresPendingEdits)
{
    gain(0.9f);
    h.log.take();
    h.apply<LoadPresetEvent>(1);
    const Strings published = h.log.take();
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published[0], "UndoRedoState 0 0");
}

// ---- markers -----------------------------------------------------------------------------------

struct MarkerCase {
    std::string name;
    EventList before;
    Strings expectedSent;
};

// The three ways back, by precedence: an audition is auditioned again, an edited preset is sent as
// a document, and an unedited one is loaded from its slot. The last row is both auditioned and
// edited, which settles the order of the first two.
const std::vector<MarkerCase> markerCases {
    { "UneditedSlotIsReloaded", [](Device) { return list(make<LoadPresetEvent>(2)); },
        { "LoadPresetEvent 2" } },
    { "EditedPresetIsSetAsCurrent",
        [](Device) { return list(make<LoadPresetEvent>(2), make<PresetEditedStatusEvent>(true)); },
        { "CurrentPresetSetEvent PRESET C" } },
    { "AuditionWinsOverEdited",
        [](Device f) {
            return list(make<AuditionPresetEvent>(presetDocument(f, "FACTORY ONE")),
                make<PresetEditedStatusEvent>(true));
        },
        { "AuditionPresetEvent FACTORY ONE" } },
};

class MarkerRestore : public ::testing::TestWithParam<MarkerCase> { };

// A restore sends to the amplifier and publishes nothing itself; the window changes when the
// answer arrives.
TEST_P(MarkerRestore, SendsTheCapturedState)
{
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(3);
    h.apply(GetParam().before(h.family));
    h.apply<CaptureMarkerEvent>("Effect chooser");
    // Trying another effect publishes with a node id: the marker stays.
    h.apply<NodeReplacedEvent>("stomp", "stomp", "ZELT_AmberDrive");
    h.log.take();
    h.apply<RestoreMarkerEvent>();
    // Reading the sent messages also removes them, so the same comparison after the second restore
    // proves that it sent the message again.
    EXPECT_EQ(h.sent(), GetParam().expectedSent);
    EXPECT_TRUE(h.log.take().empty());
    // The marker stays held after a restore.
    h.apply<RestoreMarkerEvent>();
    EXPECT_EQ(h.sent(), GetParam().expectedSent);
}

INSTANTIATE_TEST_SUITE_P(States, MarkerRestore, ::testing::ValuesIn(markerCases),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(DeviceModelMarker, EndsWithALoadOrACompletedAction)
{
    // Goes through the cases one after another on the same model: no marker, one ended by a load
    // and one ended by a completed action.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(3);
    h.apply<RestoreMarkerEvent>();
    EXPECT_TRUE(h.sent().empty()) << "no marker held";

    h.apply<CaptureMarkerEvent>("Effect chooser");
    h.apply<LoadPresetEvent>(1);
    h.apply<RestoreMarkerEvent>();
    EXPECT_TRUE(h.sent().empty()) << "a load drops the marker";

    h.apply<CaptureMarkerEvent>("Effect chooser");
    h.log.take();
    // The completed action does two things: it stores the step "Effect changed" above "Loaded
    // preset 2", and it drops the marker, because there is no longer a trial to take back.
    h.apply<UserActionCompleteEvent>("Effect changed");
    EXPECT_EQ(h.log.take(), Strings { "UndoRedoState 1 0" });
    EXPECT_EQ(h.model->undoLabels(), (Strings { "Loaded preset 2", "Effect changed" }));
    h.apply<RestoreMarkerEvent>();
    EXPECT_TRUE(h.sent().empty()) << "a completed action drops the marker";
}

// ---- copies ------------------------------------------------------------------------------------

TEST(VaelDeviceModelCopies, CurrentPresetCopyIsNotWrittenByLaterEdits)
{
    // Parameters are handed out as pointers, so a shallow copy would share them with the model and
    // show 0.95 after the edit. The copy taken here must keep its own values.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(1);
    h.apply<LoadPresetEvent>(0);
    const SignalChainModel before = h.model->currentSignalChainModel();
    const float original
        = before.nodeModelChainer().nodeModelForId("amp").parameters().forId("gain").lock()->valueFloat();
    h.apply<ParamTypeEvent<float>>("amp", "gain", 0.95f, true);
    EXPECT_FLOAT_EQ(
        before.nodeModelChainer().nodeModelForId("amp").parameters().forId("gain").lock()->valueFloat(),
        original);
}

TEST(VaelDeviceModelCopies, CopiesWhileTheModelWrites)
{
    // The three slots and the load come first because the reader relies on them: it looks up "amp"
    // without a check and expects a list of at least three presets.
    DeviceModelHarness h(Device::BrantorVX);
    h.fillList(3);
    h.apply<LoadPresetEvent>(0);

    std::atomic<bool> done { false };
    std::atomic<int> copies { 0 };
    // Copies the current preset, the list, the settings and the labels again and again while the
    // model's thread writes them. The values change all the time, so the checks are bounds that
    // hold at each moment.
    std::thread reader([&] {
        while (!done.load()) {
            const SignalChainModel current = h.model->currentSignalChainModel();
            const auto gain
                = current.nodeModelChainer().nodeModelForId("amp").parameters().forId("gain").lock();
            EXPECT_GE(gain->valueFloat(), 0.0f);
            EXPECT_GE(h.model->presetListModel().size(), 3u);
            (void)h.model->globalSettingsModel().usbGain();
            (void)h.model->undoLabels();
            copies.fetch_add(1);
        }
    });
    for (int round = 0; round < 100; ++round) {
        // Even rounds come as the amplifier's change, odd ones as the editor's. The bass edit that
        // follows is a turn to another knob, so the history is written as well.
        h.model->sendMessage<ParamTypeEvent<float>>("amp", "gain", round / 100.0f, round % 2 == 0);
        h.model->sendMessage<ParamTypeEvent<float>>("amp", "bass", round / 100.0f, false);
        // Alternates between slots 3 and 4. The first two rounds append them and later ones
        // replace them, so the list goes from three to five presets and does not shrink below what
        // the reader expects.
        h.model->sendMessage<PresetRequestedEvent>(3 + round % 2, presetDocument(h.family, "MORE"));
        h.model->sendMessage<UsbGainRequestedEvent>(-float(round));
        if (round % 10 == 0) {
            h.model->sendMessage<NodeReplacedEvent>("stomp", "stomp", "ZELT_AmberDrive");
            h.model->sendMessage<LoadPresetEvent>(round % 3);
        }
        // Waiting in every fourth round alone lets events pile up in between, so the model writes
        // in longer runs.
        if (round % 4 == 0)
            h.settle();
    }
    // All writes are done before the last check, which expects the gain of round 99, -99.
    h.settle();
    // At least one copy overlapped the writes.
    while (copies.load() == 0) {
        std::this_thread::yield();
    }
    // Ends the reader's loop. The join has to come before the harness is destroyed, because the
    // reader uses its model.
    done = true;
    reader.join();
    EXPECT_EQ(h.model->globalSettingsModel().usbGain(), -99.0f);
}

// The amplifier's report of its current preset names the slot it shows: the slot and the preset
// change together, for a subscriber of the selection as for a reader on another thread.
TEST(VaelDeviceModelCopies, AReportedSlotIsNeverSeenWithThePreviousPreset)
{
    DeviceModelHarness h(Device::BrantorVX);
    constexpr int slots = 60;
    const auto name = [](int slot) { return fmt::format("SLOT {:02}", slot); };
    // Reads the slot number back from the last two characters of the name, so a preset called
    // "SLOT 07" gives 7. A name too short for that gives -1, which matches the index of no slot.
    const auto number = [](const SignalChainModel& preset) {
        const std::string shown = preset.presetInfo().displayName();
        return shown.size() >= 2 ? std::stoi(shown.substr(shown.size() - 2)) : -1;
    };
    for (int slot = 0; slot < slots; ++slot)
        h.model->sendMessage<PresetRequestedEvent>(slot, presetDocument(h.family, name(slot)));
    h.settle();

    std::vector<std::string> mismatches;
    std::mutex mutex;
    // The vector's address serves as the token. The callback reads the current preset while the
    // selection is being published, so the preset must be in place before that. On subscribing,
    // both sides are -1 and nothing is noted.
    h.model->observable().subscribeSelectedPresetIndex(&mismatches, [&](interface::PresetListInfo shown) {
        const int current = number(h.model->currentSignalChainModel());
        if (current != shown.index.index) {
            // The callback and the reader may note a mismatch at the same time, so both take this
            // lock before they write to the vector.
            std::lock_guard lock(mutex);
            mismatches.push_back(fmt::format("selection {} with preset {}", shown.index.index, current));
        }
    });
    std::atomic<bool> done { false };
    std::thread reader([&] {
        while (!done.load()) {
            // Slots only grow below, so the preset read after the index is at least that new.
            const AmpIndex slot = h.model->currentAmpIndex();
            const int current = number(h.model->currentSignalChainModel());
            // The preset may be newer than the index, since a report can be applied between the
            // two reads. An older one would mean that the slot was visible before its preset.
            if (slot.isSlot() && current < slot.index) {
                std::lock_guard lock(mutex);
                mismatches.push_back(fmt::format("index {} with preset {}", slot.index, current));
            }
        }
    });
    for (int slot = 0; slot < slots; ++slot)
        h.model->sendMessage<CurrentPresetRequestedEvent>(slot, false, presetDocument(h.family, name(slot)));
    h.settle();
    done = true;
    reader.join();
    // Must come before the comparison and before the vector goes out of scope: from here on no
    // callback writes to it, and the reader has already been joined.
    h.model->observable().unsubscribe(&mismatches);
    EXPECT_EQ(mismatches, Strings {});
    // The last report was for slot 59, so the reports were applied up to the end and the empty
    // list of mismatches does not come from an idle run.
    EXPECT_EQ(number(h.model->currentSignalChainModel()), slots - 1);
}

} // namespace
} // namespace qoru::vael::model::test
