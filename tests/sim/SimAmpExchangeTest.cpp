// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated amplifier in normal mode, driven through the real link and translator.

#include "SimAmpFixture.h"

#include "link/MakerVendorId.h"
#include "link/TalsenMessageVXHelper.h"
#include "link/events/Events.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace qoru::test {
namespace {

using namespace qoru::vael::events;
using sim::AmpModel;
using sim::LinkDriver;
using Helper = TalsenMessageVXHelper;
using Type = vael::interface::ModalState::Type;
using nlohmann::json;

// Gives null when the event is of another type, so callers use it both to check a type and to
// search a list. The pointer is borrowed from the Received and lasts only as long as it does.
template <typename T> const T* as(const LinkDriver::Received& received)
{
    return ni::type_cast<T>(static_cast<const EventRoot*>(received.event.get()));
}

// The acknowledged flag is tested before ack() is dereferenced, so null means either that no
// acknowledgement came or that it was of another type. The pointer reaches into the result:
// assigning a new exchange to the same variable leaves it dangling, which is why the tests below
// finish with one answer before sending the next command.
template <typename T> const T* ackAs(const LinkDriver::Result& result)
{
    return result.acknowledged ? as<T>(*result.ack()) : nullptr;
}

// Text that is not JSON, or a document whose display name is missing or not a string, throws and
// fails the test instead of comparing as an empty name.
std::string nameOf(const std::string& document)
{
    return json::parse(document)["info"]["displayName"].get<std::string>();
}

// Returns a copy, so the node outlives the parsed document. An unknown nodeId gives a JSON null;
// reading a number out of that throws, so a missing node cannot pass for a value of 0.
json nodeOf(const std::string& document, const std::string& nodeId)
{
    const json parsed = json::parse(document);
    for (const auto& node : parsed["audioGraph"]["nodes"])
        if (node["nodeId"] == nodeId)
            return node;
    return nullptr;
}

// --- The synchronisation that follows connecting, for every model ---

struct ModelCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    AmpModel model;
    // How many quick-access slots the model must report: 8 for the BrantorVX50, 2 for the other
    // three.
    std::size_t qaSlots;
};

class SynchronisationTest : public SimAmpFixture, public ::testing::WithParamInterface<ModelCase> { };

// Runs the whole sequence first and keeps the results, then reads them by position: 0 is the begin
// status, 1 the firmware version, 2 to 61 the presets, 62 the current preset, 63 the audition
// status, 64 the USB gain, 65 the quick-access slots, 66 the connection status and 67 the end
// status. A request added to or moved within the synchronisation shifts these indices and the
// expected kinds together.
TEST_P(SynchronisationTest, EveryRequestGetsItsOwnAnswerAsTheLastAcknowledgement)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    plug(GetParam().model, options);

    const auto events = LinkDriver::synchronisation();
    std::vector<int> sentKinds;
    std::vector<LinkDriver::Result> results;
    for (const auto& event : events) {
        results.push_back(driver->exchange(*event));
        sentKinds.push_back(results.back().sentKind);
        // Fatal, because the checks below dereference ack(), and because a request left unanswered
        // would make the later failures hard to read.
        ASSERT_TRUE(results.back().acknowledged)
            << "command " << results.size() << " kind " << sentKinds.back();
        // One report means that the answer is the acknowledgement itself, with no NOT_LAST_ACK
        // report ahead of it.
        EXPECT_EQ(results.back().received.size(), 1U) << "kind " << sentKinds.back();
        EXPECT_EQ(results.back().ack()->responseType, IS_LAST_ACK);
        ASSERT_NE(results.back().ack()->event, nullptr) << "kind " << sentKinds.back();
    }
    // 2 opening requests, 60 presets and 6 closing requests make 68. Checked before the fixed
    // indices below are used, the highest of which is 67.
    ASSERT_EQ(results.size(), 68U);

    // What the amplifier was asked, in the facade's order.
    std::vector<int> expectedSent { 113, 102 };
    // This overload inserts 60 copies of kind 105, one for each preset slot. In the list that
    // follows, 62 is a kind and not a count.
    expectedSent.insert(expectedSent.end(), 60, 105);
    expectedSent.insert(expectedSent.end(), { 104, 62, 106, 108, 202, 113 });
    EXPECT_EQ(sentKinds, expectedSent);
    // The amplifier's own record must agree with what the link says it sent. Heartbeats are
    // filtered out since they are no part of the sequence.
    EXPECT_EQ(withoutHeartbeats(amp().receivedKinds()), expectedSent);

    const auto* begin = ackAs<ModalStatusEvent>(results[0]);
    ASSERT_NE(begin, nullptr);
    EXPECT_TRUE(begin->begin);
    EXPECT_EQ(begin->type, Type::SyncBegin);

    const auto* version = ackAs<FirmwareVersionRequestedEvent>(results[1]);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->value, sim::NormalModeAmp::defaultFirmwareVersion);

    for (int slot = 0; slot < 60; ++slot) {
        // The preset requests start at result 2, so slot 0 is in results[2] and slot 59 in
        // results[61].
        const auto* preset = ackAs<PresetRequestedEvent>(results[static_cast<std::size_t>(2 + slot)]);
        ASSERT_NE(preset, nullptr) << slot;
        EXPECT_EQ(preset->slot, slot);
        EXPECT_EQ(preset->presetData, amp().presetDocument(slot)) << slot;
    }

    const auto* current = ackAs<CurrentPresetRequestedEvent>(results[62]);
    ASSERT_NE(current, nullptr);
    // A freshly plugged amplifier has slot 0 loaded and unedited, so its current preset equals the
    // stored document of that slot.
    EXPECT_EQ(current->slot, 0);
    EXPECT_FALSE(current->dirty);
    EXPECT_EQ(current->presetData, amp().presetDocument(0));

    const auto* audition = ackAs<AuditionStatusRequestedEvent>(results[63]);
    ASSERT_NE(audition, nullptr);
    EXPECT_FALSE(audition->value);
    ASSERT_NE(ackAs<UsbGainRequestedEvent>(results[64]), nullptr);

    const auto* qa = ackAs<QASlotsRequestedEvent>(results[65]);
    ASSERT_NE(qa, nullptr);
    EXPECT_EQ(qa->slots.size(), GetParam().qaSlots);
    EXPECT_EQ(qa->slots.front(), 0);

    const auto* talking = ackAs<ConnectionStatusRequestedEvent>(results[66]);
    ASSERT_NE(talking, nullptr);
    EXPECT_TRUE(talking->value);

    const auto* end = ackAs<ModalStatusEvent>(results[67]);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->begin);
    EXPECT_EQ(end->type, Type::SyncEnd);
    // The end status must also have closed the phase inside the amplifier, not just have been
    // echoed back.
    EXPECT_FALSE(amp().inPhase(SYNC_BEGIN));
}

INSTANTIATE_TEST_SUITE_P(Models, SynchronisationTest,
    ::testing::Values(ModelCase { "BrantorVX25", AmpModel::BrantorVX25, 2 },
        ModelCase { "BrantorVX40s", AmpModel::BrantorVX40s, 2 },
        ModelCase { "BrantorVX50", AmpModel::BrantorVX50, 8 },
        ModelCase { "DravikVX25", AmpModel::DravikVX25, 2 }),
    [](const auto& param) { return std::string(param.param.name); });

// --- Every command kind and the reports that answer it ---

struct CommandCase {
    const char* name;
    // A function of the amplifier rather than a finished message, because some commands carry one
    // of its preset documents and the amplifier exists only once the test has plugged it. The
    // table itself is built before that.
    std::function<std::unique_ptr<TalsenMessageVX>(const sim::NormalModeAmp&)> command;
    std::vector<int> answer; ///< kinds: NOT_LAST_ACK reports, then the last acknowledgement
    /// How the amplifier answers where the wire messages leave it open; the defaults when empty.
    std::function<void(sim::NormalModeAmpOptions&)> open = {};
};

using MovedSlotReport = sim::NormalModeAmpOptions::MovedSlotReport;

// The response type that each command in the table is sent with.
const ResponseType out = UNSOLICITED;

// Slots in these messages count from 1, while the events and the amplifier's accessors count from
// 0: 6 here is slot 5 there, and 61 is past the end of the 60 slots. A command that also loads a
// preset repeats its own status as the last acknowledgement: clearing with load gives 52, then 37
// and 46 for the load and its bypass states, then 52 again. Rows with a single 200 are commands
// the amplifier does not carry out, such as an unknown node or a slot out of range.
const CommandCase commandCases[] = {
    { "SetParameter", [](auto&) { return Helper::getSetDspUnitParameter("amp", "gain", 0.75F, out); },
        { 38, 35 } },
    { "SetParameterOfMissingNode",
        [](auto&) { return Helper::getSetDspUnitParameter("nowhere", "gain", 0.75F, out); }, { 200 } },
    { "ReplaceNode", [](auto&) { return Helper::getReplaceNode("mod", "ZELT_Passthru", out); }, { 38, 40 } },
    { "ReplaceNodeByUnknownUnit", [](auto&) { return Helper::getReplaceNode("mod", "ZELT_Nothing", out); },
        { 200 } },
    { "LoadPreset", [](auto&) { return Helper::getLoadPreset(6, out); }, { 37, 46 } },
    { "LoadPresetWithoutBypassStates", [](auto&) { return Helper::getLoadPreset(6, out); }, { 37 },
        [](auto& o) { o.bypassStatesWithLoad = false; } },
    { "LoadPresetOutOfRange", [](auto&) { return Helper::getLoadPreset(61, out); }, { 200 } },
    { "CurrentPresetSet", [](auto& a) { return Helper::getCurrentPresetSet(a.presetDocument(2), out); },
        { 32 } },
    { "Audition", [](auto& a) { return Helper::getAuditionPresetMessage(a.presetDocument(3), out); },
        { 59 } },
    { "ExitAudition", [](auto&) { return Helper::getExitAuditionPresetMessage(true, out); }, { 61 } },
    { "SaveCurrentPreset", [](auto&) { return Helper::getSaveCurrentPresetMessage(true, out); }, { 50 } },
    { "SaveCurrentPresetTo",
        [](auto&) { return Helper::getSaveCurrentPresetToMessage(4, "RIFF    MACHINE ", out); }, { 50 } },
    { "SavePresetAs",
        [](auto& a) { return Helper::getSavePresetAsMessage(5, false, a.presetDocument(9), out); }, { 56 } },
    { "SavePresetAsAndLoad",
        [](auto& a) { return Helper::getSavePresetAsMessage(5, true, a.presetDocument(9), out); },
        { 56, 37, 46, 56 } },
    { "RenamePresetAt", [](auto&) { return Helper::getRenamePresetAtMessage(3, "NEW     NAME    ", out); },
        { 56 } },
    { "ClearPreset", [](auto&) { return Helper::getClearPresetMessage(8, false, out); }, { 52 } },
    { "ClearPresetAndLoad", [](auto&) { return Helper::getClearPresetMessage(8, true, out); },
        { 52, 37, 46, 52 } },
    { "ClearCurrentPreset", [](auto&) { return Helper::getClearPresetMessage(1, true, out); }, { 52 } },
    { "ShiftPreset", [](auto&) { return Helper::getShiftPresetMessage(2, 5, out); }, { 42 } },
    { "ShiftPresetPastTheEnd", [](auto&) { return Helper::getShiftPresetMessage(2, 62, out); }, { 200 } },
    // Slot 1 (the wire's) is the loaded one: its preset moves, and the new slot is reported.
    { "SwapPreset", [](auto&) { return Helper::getSwapPresetMessage(1, 3, out); }, { 44, 47 } },
    { "SwapPresetUnreported", [](auto&) { return Helper::getSwapPresetMessage(1, 3, out); }, { 44 },
        [](auto& o) { o.movedSlotReport = MovedSlotReport::None; } },
    { "SwapPresetReloaded", [](auto&) { return Helper::getSwapPresetMessage(1, 3, out); }, { 44, 37, 46 },
        [](auto& o) { o.movedSlotReport = MovedSlotReport::LoadedSlot; } },
    { "SwapOtherPresets", [](auto&) { return Helper::getSwapPresetMessage(2, 3, out); }, { 44 } },
    { "ShiftTheLoadedPreset", [](auto&) { return Helper::getShiftPresetMessage(1, 5, out); }, { 42, 47 } },
    { "UsbGainSet", [](auto&) { return Helper::getUsbGainSet(-3.5F, out); }, { 107 } },
    { "QASlotsSet",
        [](auto&) {
            return Helper::getQASlotsSet({ 5, 9 }, out);
        },
        { 109 } },
    { "QASlotsSetBeyondTheSlots", [](auto&) { return Helper::getQASlotsSet({ 61 }, out); }, { 200 } },
    { "ModalStatus", [](auto&) { return Helper::getModalStatusMessage(VAEL_BUSY_BEGIN, ::OK, out); },
        { 113 } },
    { "ProductIdentificationRequest",
        [](auto&) { return Helper::getProductIdentificationRequest(true, out); }, { 200 } },
    { "LineOutGainSet", [](auto&) { return Helper::getLineOutGainSet(1.0F, out); }, { 200 } },
};

class CommandAnswerTest : public SimAmpFixture, public ::testing::WithParamInterface<CommandCase> { };

// Plugs a fresh amplifier for each row, so no row sees the state another one left. The kinds must
// match in order and number, which means an extra report fails as surely as a missing one.
TEST_P(CommandAnswerTest, AnswersWithItsReportsThenOneLastAcknowledgement)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    // Must run before plug, which is what hands the options to the amplifier.
    if (GetParam().open)
        GetParam().open(options.amp);
    plug(AmpModel::BrantorVX25, options);

    const auto result = driver->exchange(GetParam().command(amp()));
    ASSERT_TRUE(result.acknowledged);
    EXPECT_EQ(kindsOf(result), GetParam().answer);
    for (std::size_t i = 0; i < result.received.size(); ++i) {
        // Only the final report may close the exchange. With a single report, i + 1 is 1 at once
        // and that report must be the last acknowledgement; with four, the first three must be
        // marked NOT_LAST_ACK.
        EXPECT_EQ(
            result.received[i].responseType, i + 1 == result.received.size() ? IS_LAST_ACK : NOT_LAST_ACK);
        // A kind that arrives but is not translated into an event would satisfy the kind check
        // above and is caught here.
        EXPECT_NE(result.received[i].event, nullptr) << "report " << i << " has no event";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CommandAnswerTest, ::testing::ValuesIn(commandCases),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SimAmpFixture, HeartbeatIsTakenAndNotAnswered)
{
    plug(AmpModel::BrantorVX40s);
    // Sent through the link itself, not through exchange, since a heartbeat has no acknowledgement
    // to wait for.
    ASSERT_TRUE(driver->link().encodeAndSend(Helper::getHeartbeatMessage(UNSOLICITED)));
    const auto received = driver->listen(std::chrono::milliseconds(30));
    ASSERT_TRUE(amp().waitForReceived(1, deadline(std::chrono::seconds(1))));
    // The heartbeats are deliberately left in here, as kind 201 is the subject of the test.
    EXPECT_EQ(amp().receivedKinds(), std::vector<int> { 201 });
    EXPECT_TRUE(received.empty());
}

// --- What the commands do to the amplifier's state ---

TEST_F(SimAmpFixture, EditsSavesAndSettingsReachTheAmplifiersState)
{
    plug(AmpModel::BrantorVX50);

    auto result = driver->exchange(ParamTypeEvent<float>("amp", "gain", 0.75F));
    ASSERT_NE(ackAs<ParamTypeEvent<float>>(result), nullptr);
    EXPECT_FLOAT_EQ(ackAs<ParamTypeEvent<float>>(result)->value, 0.75F);
    // 0.75 is exact in binary, so the value survives the trip from float to the double in the JSON
    // document unchanged.
    EXPECT_DOUBLE_EQ(nodeOf(amp().currentDocument(), "amp")["dspUnitParameters"]["gain"].get<double>(), 0.75);
    EXPECT_TRUE(amp().isDirty());
    // An edit touches the working copy alone; the stored preset stays as it was until a save.
    EXPECT_NE(amp().presetDocument(0), amp().currentDocument());

    result = driver->exchange(SaveCurrentPresetEvent(0));
    // A plain save is answered by the save-to event, which adds the slot and the name the preset
    // was stored under.
    const auto* saved = ackAs<SaveCurrentPresetToEvent>(result);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->slot, 0);
    EXPECT_EQ(saved->name, nameOf(amp().currentDocument()));
    EXPECT_EQ(amp().presetDocument(0), amp().currentDocument());
    EXPECT_FALSE(amp().isDirty());
    // The command table expects a lone 50 for this save because nothing has been edited there.
    // Here the gain edit made the preset dirty, so a report of the cleared flag comes ahead of the
    // acknowledgement.
    ASSERT_EQ(result.received.size(), 2U); // the edited flag went back to false first
    ASSERT_NE(as<PresetEditedStatusEvent>(result.received[0]), nullptr);
    EXPECT_FALSE(as<PresetEditedStatusEvent>(result.received[0])->edited);

    result = driver->exchange(RenamePresetAtEvent(3, "CLEAN   ROOM    "));
    // A rename is answered as a write of the slot: the event carries the whole stored document,
    // not just the new name.
    const auto* renamed = ackAs<SavePresetAsEvent>(result);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->slot, 3);
    EXPECT_EQ(renamed->presetData, amp().presetDocument(3));
    // The names in these tests are 16 characters long, padded with blanks, and the comparison
    // includes the padding.
    EXPECT_EQ(nameOf(amp().presetDocument(3)), "CLEAN   ROOM    ");

    // This edit makes the preset dirty again, so that the clear has something to discard and the
    // check of the flag below means something.
    ASSERT_TRUE(driver->exchange(ParamTypeEvent<bool>("amp", "bright", true)).acknowledged);
    ASSERT_TRUE(driver->exchange(ClearPresetEvent(0, true)).acknowledged);
    EXPECT_EQ(amp().presetDocument(0), sim::SimPresetBank::emptyPreset(AmpModel::BrantorVX50));
    // Clearing the loaded slot with load set replaces the working copy as well, and the edit just
    // made goes with it.
    EXPECT_EQ(amp().currentDocument(), amp().presetDocument(0));
    EXPECT_FALSE(amp().isDirty());

    result = driver->exchange(QASlotsEvent({ 5, 9, 12 }));
    const auto* qa = ackAs<QASlotsRequestedEvent>(result);
    ASSERT_NE(qa, nullptr);
    // The three slots sent replace the first three entries and the other five keep their values, 3
    // to 7. Slot 5 then appears twice, so duplicates are allowed.
    const std::vector<vael::interface::AmpIndex> expected { 5, 9, 12, 3, 4, 5, 6, 7 };
    EXPECT_EQ(qa->slots, expected);
    EXPECT_EQ(amp().qaSlots(), (std::vector<int> { 5, 9, 12, 3, 4, 5, 6, 7 }));

    result = driver->exchange(UsbGainEvent(-3.5F));
    ASSERT_NE(ackAs<UsbGainRequestedEvent>(result), nullptr);
    EXPECT_FLOAT_EQ(ackAs<UsbGainRequestedEvent>(result)->value, -3.5F);
    EXPECT_FLOAT_EQ(amp().usbGain(), -3.5F);

    ASSERT_TRUE(driver->exchange(ModalStatusEvent(true, Type::TunerEnable)).acknowledged);
    EXPECT_TRUE(amp().isTunerOn());
}

// A shift takes the preset out and puts it in front of the second slot. Shifting 1 to 4 turns the
// order 0 1 2 3 4 into 0 2 3 1 4, so the preset ends in slot 3, not in slot 4.
TEST_F(SimAmpFixture, ShiftAndSwapCarryTheWireSlotsBothWays)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    plug(AmpModel::DravikVX25, options);
    std::vector<std::string> before;
    for (int slot = 0; slot < 5; ++slot)
        before.push_back(amp().presetDocument(slot));

    auto result = driver->exchange(ShiftPresetEvent(1, 4));
    const auto* shifted = ackAs<ShiftPresetEvent>(result);
    ASSERT_NE(shifted, nullptr);
    // The event must come back with the numbers it was sent with, which fails if the conversion to
    // the wire's slots is made in one direction only.
    EXPECT_EQ(shifted->firstSlot, 1);
    EXPECT_EQ(shifted->secondSlot, 4);
    EXPECT_EQ(amp().presetDocument(3), before[1]);
    EXPECT_EQ(amp().presetDocument(1), before[2]);

    result = driver->exchange(SwapPresetEvent(0, 4));
    // Slot 0 is the loaded one, so a second report naming its new slot follows the status of the
    // swap. The status is therefore the first report and ackAs would not find it.
    ASSERT_EQ(result.received.size(), 2U);
    ASSERT_NE(as<SwapPresetEvent>(result.received[0]), nullptr);
    // The shift before left slots 0 and 4 alone, so the documents saved at the start still
    // describe them.
    EXPECT_EQ(amp().presetDocument(0), before[4]);
    EXPECT_EQ(amp().presetDocument(4), before[0]);
}

// The loaded preset goes on playing from wherever a move takes it, unsaved edits included, and the
// amplifier's report (when it sends one) names that slot after the move's status.
struct MovedSlotCase {
    const char* name;
    MovedSlotReport report;
    // False where the amplifier answers a move by loading the slot again, since a load replaces
    // the working copy with the stored preset.
    bool editsKept;
};

class MovedSlotTest : public SimAmpFixture, public ::testing::WithParamInterface<MovedSlotCase> { };

// The gain is edited once, before the moves, so there are two documents to follow: the stored one,
// which must travel from slot to slot unchanged, and the working copy, whose fate depends on the
// kind of report.
TEST_P(MovedSlotTest, TheLoadedSlotFollowsItsPreset)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    options.amp.movedSlotReport = GetParam().report;
    plug(AmpModel::BrantorVX50, options);
    const std::string loaded = amp().presetDocument(0);
    ASSERT_TRUE(driver->exchange(ParamTypeEvent<float>("amp", "gain", 0.75F)).acknowledged);
    const std::string edited = amp().currentDocument();

    struct Step {
        // Makes the event when its step runs, so the table holds no events of its own.
        std::function<EventPtr()> command;
        // Where the loaded preset must be after the step.
        int slot;
    };
    // Each step starts from the slot the one before ended in. Shifting 0 to 5 lands the loaded
    // preset in 4, and the swap takes it to 9. Shifting 12 to 2 puts another preset below it and
    // pushes it up to 10. The last shift works wholly above slot 10 and must leave it there.
    const Step steps[] = {
        { [] { return std::make_unique<ShiftPresetEvent>(0, 5); }, 4 },
        { [] { return std::make_unique<SwapPresetEvent>(4, 9); }, 9 },
        { [] { return std::make_unique<ShiftPresetEvent>(12, 2); }, 10 },
        { [] { return std::make_unique<ShiftPresetEvent>(20, 30); }, 10 },
    };
    for (const auto& step : steps) {
        const auto result = driver->exchange(*step.command());
        ASSERT_TRUE(result.acknowledged);
        EXPECT_EQ(amp().currentSlot(), step.slot);
        // The slot must hold the preset as first stored: a move must not write the unsaved gain
        // into it.
        EXPECT_EQ(amp().presetDocument(step.slot), loaded);
        // Null unless the last report names a displayed slot, so it is checked only in the case
        // that expects one.
        const auto* displayed = ackAs<CurrentDisplayedPresetEvent>(result);
        const LoadPresetEvent* reloaded = nullptr;
        // Keeps the first load report found. It has to be searched for, because a load is followed
        // by its bypass states and so is not the last acknowledgement.
        for (const auto& received : result.received)
            reloaded = reloaded ? reloaded : as<LoadPresetEvent>(received);
        // A lone status means the loaded preset stayed put, as in the last step, or that the
        // amplifier was told not to report moves. Neither has a slot to check.
        const bool moved = result.received.size() > 1;
        if (moved && GetParam().report == MovedSlotReport::DisplayedSlot) {
            ASSERT_NE(displayed, nullptr);
            EXPECT_EQ(displayed->slot, step.slot);
        }
        if (moved && GetParam().report == MovedSlotReport::LoadedSlot) {
            ASSERT_NE(reloaded, nullptr);
            EXPECT_EQ(reloaded->slot, step.slot);
        }
    }
    EXPECT_EQ(amp().currentDocument(), GetParam().editsKept ? edited : loaded);
    EXPECT_EQ(amp().isDirty(), GetParam().editsKept);
}

INSTANTIATE_TEST_SUITE_P(Reports, MovedSlotTest,
    ::testing::Values(MovedSlotCase { "Unreported", MovedSlotReport::None, true },
        MovedSlotCase { "DisplayedSlot", MovedSlotReport::DisplayedSlot, true },
        MovedSlotCase { "LoadedSlot", MovedSlotReport::LoadedSlot, false }),
    [](const auto& param) { return std::string(param.param.name); });

// Saved into its own slot under a new name, the working copy is the slot's preset under that name:
// the next plain save keeps it.
TEST_F(SimAmpFixture, AWorkingCopySavedIntoItsOwnSlotTakesTheName)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    plug(AmpModel::BrantorVX25, options);
    ASSERT_TRUE(driver->exchange(ParamTypeEvent<float>("amp", "gain", 0.75F)).acknowledged);
    ASSERT_TRUE(driver->exchange(SaveCurrentPresetToEvent(0, "SILKY   JAZZLAND")).acknowledged);
    EXPECT_EQ(nameOf(amp().currentDocument()), "SILKY   JAZZLAND");
    EXPECT_FALSE(amp().isDirty());
    ASSERT_TRUE(driver->exchange(ParamTypeEvent<float>("amp", "gain", 0.5F)).acknowledged);
    const auto result = driver->exchange(SaveCurrentPresetEvent(0));
    const auto* saved = ackAs<SaveCurrentPresetToEvent>(result);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name, "SILKY   JAZZLAND");
    EXPECT_EQ(nameOf(amp().presetDocument(0)), "SILKY   JAZZLAND");

    // Into another slot the name is that slot's alone.
    ASSERT_TRUE(driver->exchange(SaveCurrentPresetToEvent(6, "ELSEWHERE       ")).acknowledged);
    // Slot 0 is still the loaded one, so the name given to slot 6 must not reach the working copy.
    EXPECT_EQ(nameOf(amp().currentDocument()), "SILKY   JAZZLAND");
}

// Saving an auditioned preset: the audition ends in the slot saved into, or goes on.
TEST_F(SimAmpFixture, AnAuditionSavedIntoASlotEndsThereOrGoesOn)
{
    for (const bool ends : { true, false }) {
        SCOPED_TRACE(ends ? "ends" : "goes on");
        sim::SimAmp::PlugOptions options;
        options.amp.presets = sim::PresetFill::Factory;
        options.amp.auditionEndsWhenSaved = ends;
        plug(AmpModel::BrantorVX25, options);
        const std::string factory = amp().presetDocument(40);
        ASSERT_TRUE(driver->exchange(AuditionPresetEvent(factory)).acknowledged);
        const auto result = driver->exchange(SaveCurrentPresetToEvent(3, "SAVED   SOUND   "));
        ASSERT_NE(ackAs<SaveCurrentPresetToEvent>(result), nullptr);
        // When the audition ends, the save is followed by a load of slot 3 and its bypass states,
        // and the save's status comes again to close the exchange. When it goes on, the status
        // stands alone.
        EXPECT_EQ(kindsOf(result), ends ? (std::vector<int> { 50, 37, 46, 50 }) : (std::vector<int> { 50 }));
        EXPECT_EQ(amp().isAuditioning(), !ends);
        // While the audition goes on, the current slot is still 0, the one loaded when the
        // amplifier was plugged.
        EXPECT_EQ(amp().currentSlot(), ends ? 3 : 0);
        EXPECT_EQ(nameOf(amp().presetDocument(3)), "SAVED   SOUND   ");
        // Called by hand so that the second pass plugs into a clean setup. The test framework
        // calls it once more at the end, so TearDown must bear being run twice.
        TearDown();
    }
}

// A load reports the loaded preset's bypass states: one bit per node but the amplifier in chain order
// (along the connections, whatever the order of the node objects), a node without a bypass switch
// counting as on.
TEST_F(SimAmpFixture, ALoadReportsTheBypassStatesTheSlotStores)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    plug(AmpModel::BrantorVX25, options);
    // Factory preset 54 lists its nodes as delay, reverb, mod, amp, stomp; its chain runs stomp, mod,
    // amp, delay, reverb, and its stomp is off.
    json document = json::parse(amp().presetDocument(53));
    // Collected to prove the premise of the test: if the factory document listed its nodes in
    // chain order, the check below could not tell the two orders apart.
    std::vector<std::string> listed;
    for (auto& node : document["audioGraph"]["nodes"]) {
        listed.push_back(node["nodeId"]);
        if (node["nodeId"] == "mod")
            node["dspUnitParameters"]["bypass"] = true;
    }
    ASSERT_EQ(listed, (std::vector<std::string> { "delay", "reverb", "mod", "amp", "stomp" }));
    // Written straight into the bank, without a command, so the load is the first thing the link
    // sees of it.
    amp().setPresetDocument(53, document.dump());

    const auto result = driver->exchange(LoadPresetEvent(53));
    const auto* states = ackAs<CurrentLoadedPresetBypassEvent>(result);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->slot, 53);
    // In chain order without the amplifier: stomp is off, mod was switched off above, delay and
    // reverb are on. A set bit means bypassed. Taken in the order of the node objects, the same
    // states would read false, false, true, true.
    EXPECT_EQ(states->bypassStatus, (std::vector<bool> { true, true, false, false }));
    EXPECT_EQ(sim::SimPresetBank::bypassStatesOf(amp().currentDocument()).at("mod"), true);
}

TEST_F(SimAmpFixture, WritingASlotWithLoadMakesItTheCurrentPreset)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    plug(AmpModel::BrantorVX25, options);
    const std::string document = amp().presetDocument(20);

    // The event takes the document before the load flag, whereas the helper in the command table
    // takes the flag first.
    const auto result = driver->exchange(SavePresetAsEvent(4, document, true));
    ASSERT_TRUE(result.acknowledged);
    // The fourth report is the status of the write again, as the last acknowledgement; the command
    // table has the same answer as 56, 37, 46, 56.
    ASSERT_EQ(result.received.size(), 4U);
    // Written first, loaded second: the editor's model applies the reports in this order.
    ASSERT_NE(as<SavePresetAsEvent>(result.received[0]), nullptr);
    ASSERT_NE(as<LoadPresetEvent>(result.received[1]), nullptr);
    EXPECT_EQ(as<LoadPresetEvent>(result.received[1])->slot, 4);
    ASSERT_NE(as<CurrentLoadedPresetBypassEvent>(result.received[2]), nullptr);
    EXPECT_EQ(amp().currentSlot(), 4);
    EXPECT_EQ(amp().presetDocument(4), document);
    EXPECT_EQ(amp().currentDocument(), document);
}

TEST_F(SimAmpFixture, AuditionIsReportedUntilItEnds)
{
    sim::SimAmp::PlugOptions options;
    options.amp.presets = sim::PresetFill::Factory;
    plug(AmpModel::BrantorVX25, options);
    const std::string document = amp().presetDocument(30);

    const auto result = driver->exchange(AuditionPresetEvent(document));
    ASSERT_NE(ackAs<AuditionPresetEvent>(result), nullptr);
    EXPECT_EQ(ackAs<AuditionPresetEvent>(result)->presetData, document);
    // The result is a temporary, but it lives until the end of the whole expression, so the
    // pointer into it is still good when its value is read.
    EXPECT_TRUE(ackAs<AuditionStatusRequestedEvent>(driver->exchange(RequestAuditionStatusEvent()))->value);
    EXPECT_EQ(amp().currentDocument(), document);

    ASSERT_NE(ackAs<ExitAuditioningEvent>(driver->exchange(ExitAuditioningEvent())), nullptr);
    EXPECT_FALSE(ackAs<AuditionStatusRequestedEvent>(driver->exchange(RequestAuditionStatusEvent()))->value);
}

// --- Reports on the amplifier's own initiative ---

TEST_F(SimAmpFixture, FrontPanelActionsArriveUnsolicited)
{
    plug(AmpModel::BrantorVX25);

    ASSERT_TRUE(amp().turnKnob("amp", "treble", 0.25F));
    // A knob on a node that does not exist is refused and must send nothing. A stray report would
    // turn up among the two below or at the head of the next five.
    EXPECT_FALSE(amp().turnKnob("nowhere", "treble", 0.25F));
    auto received = driver->listen(deadline(std::chrono::seconds(2)), 2);
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0].responseType, UNSOLICITED);
    const auto* knob = as<ParamTypeEvent<float>>(received[0]);
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(knob->fromAmp);
    EXPECT_EQ(knob->parameterId, "treble");
    ASSERT_NE(as<PresetEditedStatusEvent>(received[1]), nullptr);
    EXPECT_TRUE(as<PresetEditedStatusEvent>(received[1])->edited);
    EXPECT_DOUBLE_EQ(
        nodeOf(amp().currentDocument(), "amp")["dspUnitParameters"]["treble"].get<double>(), 0.25);

    amp().loadPresetFromPanel(7);
    amp().displayPresetFromPanel(9);
    ASSERT_TRUE(amp().replaceNodeFromPanel("stomp", "ZELT_Passthru"));
    amp().reportUnsupported();
    // Loading from the panel sends two reports, the slot and its bypass states; the other three
    // actions send one each, which makes five.
    received = driver->listen(deadline(std::chrono::seconds(2)), 5);
    ASSERT_EQ(received.size(), 5U);
    ASSERT_NE(as<LoadPresetEvent>(received[0]), nullptr);
    EXPECT_EQ(as<LoadPresetEvent>(received[0])->slot, 7);
    ASSERT_NE(as<CurrentLoadedPresetBypassEvent>(received[1]), nullptr);
    EXPECT_EQ(as<CurrentLoadedPresetBypassEvent>(received[1])->slot, 7);
    ASSERT_NE(as<CurrentDisplayedPresetEvent>(received[2]), nullptr);
    EXPECT_EQ(as<CurrentDisplayedPresetEvent>(received[2])->slot, 9);
    ASSERT_NE(as<NodeReplacedEvent>(received[3]), nullptr);
    ASSERT_NE(as<UnsupportedEvent>(received[4]), nullptr);
    EXPECT_EQ(as<UnsupportedEvent>(received[4])->errorType,
        vael::interface::UnsupportedErrorType::FactoryRestoreInProgress);
    // Displaying slot 9 only moves the display, so the preset loaded before it is still the
    // current one.
    EXPECT_EQ(amp().currentSlot(), 7);
    EXPECT_FALSE(amp().isDirty());
}

TEST_F(SimAmpFixture, FactoryRestoreRefusesCommandsUntilItEnds)
{
    plug(AmpModel::DravikVX25);

    amp().beginFactoryRestore();
    auto received = driver->listen(deadline(std::chrono::seconds(2)), 1);
    ASSERT_EQ(received.size(), 1U);
    ASSERT_NE(as<ModalStatusEvent>(received[0]), nullptr);
    EXPECT_EQ(as<ModalStatusEvent>(received[0])->type, Type::FactoryRestoreBegin);

    const auto refused = driver->exchange(RequestUsbGainEvent());
    // A refusal closes the exchange like any other answer, so the type of the event has to be
    // examined: acknowledged is true here as well.
    ASSERT_NE(ackAs<UnsupportedEvent>(refused), nullptr);
    EXPECT_EQ(ackAs<UnsupportedEvent>(refused)->errorType,
        vael::interface::UnsupportedErrorType::FactoryRestoreInProgress);

    amp().endFactoryRestore();
    received = driver->listen(deadline(std::chrono::seconds(2)), 1);
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(as<ModalStatusEvent>(received[0])->type, Type::FactoryRestoreEnd);
    // Slot 59 is the last one. It is compared with a factory bank built separately for the same
    // model, since the amplifier was plugged without asking for factory presets.
    EXPECT_EQ(
        amp().presetDocument(59), sim::SimPresetBank(AmpModel::DravikVX25, sim::PresetFill::Factory).at(59));
    EXPECT_TRUE(driver->exchange(RequestUsbGainEvent()).acknowledged);
}

// --- Plugging ---

TEST(SimAmpPlugTest, SeveralAmplifiersEnumerateInPlugOrderAndLeaveWhenUnplugged)
{
    // This test does not use the fixture, so it empties the shared registry itself, at the start
    // and again at the end; devices left over from another test would upset the counts.
    sim::SimHidRegistry::instance().reset();
    sim::SimAmp::PlugOptions named;
    named.productString = L"Bench amp";
    const auto vx50 = sim::SimAmp::plug(AmpModel::BrantorVX50, named);
    const auto dravik = sim::SimAmp::plug(AmpModel::DravikVX25);
    const auto loader = sim::SimAmp::plugFirmwareUpdate(AmpModel::BrantorVX40s);
    EXPECT_EQ(vx50.device->info().vendorId, maker_vendor_id());
    EXPECT_EQ(vx50.device->info().productString, L"Bench amp");

    VXMessageManager link;
    auto listed = link.enumerateDevices();
    ASSERT_EQ(listed.size(), 3U);
    // The types come out as 6, 4, 7, which is the order of plugging and not a sorted one. The last
    // is the amplifier plugged in firmware update mode.
    EXPECT_EQ(listed[0].deviceType, 6);
    EXPECT_EQ(listed[1].deviceType, 4);
    EXPECT_EQ(listed[2].deviceType, 7);

    dravik.unplug();
    listed = link.enumerateDevices();
    ASSERT_EQ(listed.size(), 2U);
    // With the middle device gone, the firmware update device moves up from index 2 to 1.
    EXPECT_EQ(listed[1].productId, 0x45);
    sim::SimHidRegistry::instance().reset();
}

} // namespace
} // namespace qoru::test
