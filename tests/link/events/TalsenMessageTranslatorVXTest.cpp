// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/messaging/TalsenMessageTranslatorVX.h"

#include "link/events/Events.h"

#include "LogCapture.h"

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace qoru::vael::events;
using qoru::vael::interface::AmpIndex;
using qoru::vael::interface::ModalState;
using qoru::vael::interface::UnsupportedErrorType;
using qoru::vael::messaging::TalsenMessageTranslatorVX;
using test_support::LogCapture;

// Envelopes are written in the schema's text form, so the expectations do not go through the
// builders the translator itself uses. Required fields may be left out on purpose.
std::unique_ptr<TalsenMessageVX> envelope(const std::string& text)
{
    auto message = std::make_unique<TalsenMessageVX>();
    google::protobuf::TextFormat::Parser parser;
    // Without this the parser rejects text that lacks a required field and returns false, so a
    // deliberately incomplete envelope could not be built.
    parser.AllowPartialMessage(true);
    // ADD_FAILURE records the problem and carries on, which a function that returns a value needs,
    // since the fatal ASSERT macros only work in void functions. The caller still gets a non-null
    // message, holding whatever was parsed before the error.
    if (!parser.ParseFromString(text, message.get()))
        ADD_FAILURE() << "bad test envelope: " << text;
    return message;
}

// One row of the outgoing table: an event to translate and the envelope member it must turn into.
struct OutgoingCase {
    const char* name;
    // A factory rather than a finished event, so the event is built inside the loop, where a
    // failure is already labelled with the name of the row.
    std::function<EventPtr()> make;
    const char* expected; // without the response type, which is always UNSOLICITED
};

// Checks the direction from editor to amplifier. Events count preset slots from 0 and the messages
// count them from 1, so each slot goes out as index + 1: a swap of 0 and 59 is sent as indexA 1
// and indexB 60. An event slot of -1 means no slot and is sent as 0.
TEST(TalsenMessageTranslatorVX, EveryMappedEventBecomesItsMessage)
{
    using Type = ModalState::Type;
    // Some rows pin down what is dropped or filled in. Saving the current preset with slot 7 sends
    // only the save flag, deleting a node is sent as a replacement by ZELT_Passthru, and the last
    // argument of the float parameter event leaves no trace in the message. The encoder's
    // direction becomes ticks of 1 or -1. Fractions such as 0.25 and -6.5 are exact in binary, so
    // they can be compared without a tolerance.
    const std::vector<OutgoingCase> cases {
        { "LoadPreset slot 4", [] { return std::make_unique<LoadPresetEvent>(4); },
            "loadPreset { presetIndex: 5 }" },
        { "LoadPreset slot 0", [] { return std::make_unique<LoadPresetEvent>(0); },
            "loadPreset { presetIndex: 1 }" },
        { "LoadPreset slot 59", [] { return std::make_unique<LoadPresetEvent>(59); },
            "loadPreset { presetIndex: 60 }" },
        { "LoadPreset no slot", [] { return std::make_unique<LoadPresetEvent>(-1); },
            "loadPreset { presetIndex: 0 }" },
        { "CurrentPresetSet", [] { return std::make_unique<CurrentPresetSetEvent>("{\"a\":1}"); },
            R"(currentPresetSet { currentPresetData: "{\"a\":1}" })" },
        { "SaveCurrentPreset sends no slot", [] { return std::make_unique<SaveCurrentPresetEvent>(7); },
            "saveCurrentPreset { save: true }" },
        { "SaveCurrentPresetTo",
            [] { return std::make_unique<SaveCurrentPresetToEvent>(2, "CLEAN   CHORUS  "); },
            R"(saveCurrentPresetTo { presetSlot: 3 presetName: "CLEAN   CHORUS  " })" },
        { "SavePresetAs", [] { return std::make_unique<SavePresetAsEvent>(9, "{}", true); },
            R"(savePresetAs { presetSlot: 10 isLoadPreset: true presetData: "{}" })" },
        { "RenamePresetAt", [] { return std::make_unique<RenamePresetAtEvent>(0, "LEAD"); },
            R"(renamePresetAt { presetSlot: 1 presetName: "LEAD" })" },
        { "AuditionPreset", [] { return std::make_unique<AuditionPresetEvent>("{}"); },
            R"(auditionPreset { presetData: "{}" })" },
        { "SwapPreset", [] { return std::make_unique<SwapPresetEvent>(0, 59); },
            "swapPreset { indexA: 1 indexB: 60 }" },
        { "ShiftPreset", [] { return std::make_unique<ShiftPresetEvent>(5, 2); },
            "shiftPreset { indexToShiftFrom: 6 indexToShiftTo: 3 }" },
        { "ClearPreset", [] { return std::make_unique<ClearPresetEvent>(3, true); },
            "clearPreset { slotIndex: 4 isLoadPreset: true }" },
        { "RetrievePreset", [] { return std::make_unique<RequestPresetEvent>(59); },
            "retrievePreset { slot: 60 }" },
        { "CurrentPresetRequest", [] { return std::make_unique<RequestCurrentPresetEvent>(); },
            "currentPresetRequest { request: true }" },
        { "ReplaceNode", [] { return std::make_unique<ReplaceNodeEvent>("amp", "ZELT_Crunch"); },
            R"(replaceNode { nodeIdToReplace: "amp" talsenIdToReplaceWith: "ZELT_Crunch" })" },
        { "DeleteNode uses the pass-through unit", [] { return std::make_unique<DeleteNodeEvent>("mod"); },
            R"(replaceNode { nodeIdToReplace: "mod" talsenIdToReplaceWith: "ZELT_Passthru" })" },
        { "float parameter",
            [] { return std::make_unique<ParamTypeEvent<float>>("amp", "gain", 0.25F, true); },
            R"(setDspUnitParameter { nodeId: "amp" parameterId: "gain" floatParameter: 0.25 })" },
        { "int parameter", [] { return std::make_unique<ParamTypeEvent<int>>("dly", "time", -3); },
            R"(setDspUnitParameter { nodeId: "dly" parameterId: "time" sint32Parameter: -3 })" },
        { "string parameter",
            [] { return std::make_unique<ParamTypeEvent<std::string>>("rev", "mode", std::string("hall")); },
            R"(setDspUnitParameter { nodeId: "rev" parameterId: "mode" stringParameter: "hall" })" },
        { "bool parameter", [] { return std::make_unique<ParamTypeEvent<bool>>("amp", "bypass", true); },
            R"(setDspUnitParameter { nodeId: "amp" parameterId: "bypass" boolParameter: true })" },
        { "QASlotsRequest", [] { return std::make_unique<RequestQASlotsEvent>(); },
            "qASlotsRequest { request: true }" },
        { "QASlotsSet",
            [] {
                // The vector type is spelled out because make_unique cannot deduce its argument
                // from a bare braced list. Slots 0 and 3 must arrive as 1 and 4, in that order,
                // since repeated fields are compared position by position.
                return std::make_unique<QASlotsEvent>(std::vector<AmpIndex> { 0, 3 });
            },
            "qASlotsSet { slots: 1 slots: 4 }" },
        { "QASlotsSet empty", [] { return std::make_unique<QASlotsEvent>(std::vector<AmpIndex> {}); },
            "qASlotsSet { }" },
        { "UsbGainRequest", [] { return std::make_unique<RequestUsbGainEvent>(); },
            "usbGainRequest { request: true }" },
        { "UsbGainSet", [] { return std::make_unique<UsbGainEvent>(-6.5F); },
            "usbGainSet { valueDB: -6.5 }" },
        { "FirmwareVersionRequest", [] { return std::make_unique<RequestFirmwareVersionEvent>(); },
            "firmwareVersionRequest { request: true }" },
        { "ModalStatus: the flag does not change the context",
            [] { return std::make_unique<ModalStatusEvent>(false, Type::TunerEnable); },
            "modalStatusMessage { context: TUNER_ENABLE state: OK }" },
        { "ModalStatus backup end", [] { return std::make_unique<ModalStatusEvent>(false, Type::BackupEnd); },
            "modalStatusMessage { context: BACKUP_END state: OK }" },
        { "ConnectionStatusRequest", [] { return std::make_unique<RequestConnectionStatusEvent>(); },
            "connectionStatusRequest { request: true }" },
        { "AuditionStateRequest", [] { return std::make_unique<RequestAuditionStatusEvent>(); },
            "auditionStateRequest { request: true }" },
        { "ExitAuditionPreset", [] { return std::make_unique<ExitAuditioningEvent>(); },
            "exitAuditionPreset { exit: true }" },
        { "IndexButton",
            [] {
                // The Tuner constant must reach the message as index 2, without the offset of one
                // that preset slots get.
                return std::make_unique<IndexButtonEvent>(
                    qoru::TalsenMessageVXHelper::Tuner, IndexButton::BUTTON_DOWN);
            },
            "indexButton { index: 2 event: BUTTON_DOWN }" },
        { "IndexEncoder up", [] { return std::make_unique<IndexEncoderEvent>(true); },
            "indexEncoder { index: 0 ticks: 1 }" },
        { "IndexEncoder down", [] { return std::make_unique<IndexEncoderEvent>(false); },
            "indexEncoder { index: 0 ticks: -1 }" },
    };

    // One const translator serves the whole table, so the translation has to work without changing
    // the object.
    const TalsenMessageTranslatorVX translator;
    for (const auto& c : cases) {
        // Adds the row's name to each failure recorded in this pass, including a parse failure
        // reported from inside envelope().
        SCOPED_TRACE(c.name);
        // The event is held in a local because the translator gets only a raw pointer, which must
        // stay valid during the call.
        const auto event = c.make();
        const auto message = translator.eventToTalsenMessage(event.get());
        // Fatal, because the message is dereferenced below. It ends the whole test, so later rows
        // are not run after a missing message.
        ASSERT_TRUE(message);
        // The row's text is completed to, for example, "responseType: UNSOLICITED loadPreset {
        // presetIndex: 5 }", so the translator must set the response type as well as the member.
        const auto expected = envelope(std::string("responseType: UNSOLICITED ") + c.expected);
        // Equals also compares presence: a field explicitly set to its default differs from one
        // that is unset. The row without a slot therefore requires presetIndex to be written as 0,
        // not just left out.
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*message, *expected))
            << "got      " << message->ShortDebugString() << "\nexpected " << expected->ShortDebugString();
        // The comparison alone cannot prove this. envelope() accepts partial text, so a required
        // field missing from both sides would still compare equal.
        EXPECT_TRUE(message->IsInitialized()) << "every required field is set";
    }
}

// Events with no counterpart among the messages must give an empty result rather than an
// exception. NodeReplacedEvent is one of them: it is what a replaceNodeStatus from the amplifier
// turns into, and it is not sent back.
TEST(TalsenMessageTranslatorVX, EventsWithoutAMessageGiveNothing)
{
    // The last row builds an empty EventPtr, so get() hands the translator a null pointer, which
    // must be treated like an event without a message.
    const std::vector<std::pair<const char*, std::function<EventPtr()>>> cases {
        { "InsertBeforeNode", [] { return std::make_unique<InsertBeforeNodeEvent>("amp", "ZELT_Crunch"); } },
        { "InsertAfterNode", [] { return std::make_unique<InsertAfterNodeEvent>("amp", "ZELT_Crunch"); } },
        { "NodeReplaced", [] { return std::make_unique<NodeReplacedEvent>("a", "b", "c"); } },
        { "Undo", [] { return std::make_unique<UndoEvent>(); } },
        { "Disconnection", [] { return std::make_unique<DisconnectionEvent>(); } },
        { "Compound", [] { return std::make_unique<CompoundEvents>(); } },
        { "null", [] { return EventPtr(); } },
    };
    const TalsenMessageTranslatorVX translator;
    for (const auto& [name, make] : cases) {
        const auto event = make();
        // Not fatal, so one wrong row does not hide the rest. The name is streamed into the
        // failure text here, which takes the place of a scoped trace.
        EXPECT_FALSE(translator.eventToTalsenMessage(event.get())) << name;
    }
}

// The amplifier keeps what it is sent: a value that is no number gives no message, whoever asked.
TEST(TalsenMessageTranslatorVX, ValuesThatAreNoNumberGiveNoMessageAndAnError)
{
    // These must be static: the lambdas below capture nothing, yet make_unique binds its arguments
    // by reference, which an automatic local would only allow through a capture.
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr float inf = std::numeric_limits<float>::infinity();
    // Covers both events that carry a float to the amplifier, a parameter change and the USB gain,
    // with NaN and with infinity. Both signs of infinity appear, so a check against an upper bound
    // alone would not pass.
    const std::vector<std::pair<const char*, std::function<EventPtr()>>> cases {
        { "parameter NaN",
            [] { return std::make_unique<ParamTypeEvent<float>>("mod", "level", nan, false); } },
        { "parameter infinity",
            [] { return std::make_unique<ParamTypeEvent<float>>("amp", "volume", inf, false); } },
        { "parameter minus infinity",
            [] { return std::make_unique<ParamTypeEvent<float>>("amp", "volume", -inf, false); } },
        { "USB gain NaN", [] { return std::make_unique<UsbGainEvent>(nan); } },
        { "USB gain infinity", [] { return std::make_unique<UsbGainEvent>(-inf); } },
    };
    const TalsenMessageTranslatorVX translator;
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // A fresh capture for each row keeps the line count below from including errors of earlier
        // rows. It starts before the event is built, so anything logged during construction would
        // count too.
        LogCapture log;
        const auto event = make();
        EXPECT_FALSE(translator.eventToTalsenMessage(event.get()));
        const auto lines = log.lines();
        // Exactly one error per refused event. The check is fatal because the first line is read
        // next.
        ASSERT_EQ(lines.size(), 1U);
        // rfind with start position 0 can only match at the very beginning, which makes this a
        // prefix test. The level and the method name are fixed, while the rest of the line may
        // vary.
        EXPECT_EQ(lines[0].rfind("error|*** TalsenMessageTranslatorVX::eventToTalsenMessage refused", 0), 0U)
            << lines[0];
    }
}

// A modal type without a matching context is treated more strictly than an event without a
// message: the translator throws instead of returning nothing.
TEST(TalsenMessageTranslatorVX, ModalTypeOutsideTheContextsThrows)
{
    const TalsenMessageTranslatorVX translator;
    // The two values next to the valid range 0 to 11, one on each side, so an error of one in
    // either bound would show.
    for (const int type : { -1, 12 }) {
        // Built outside the try block, so an exception caught below can only come from the
        // translation.
        const ModalStatusEvent event(true, static_cast<ModalState::Type>(type));
        try {
            translator.eventToTalsenMessage(&event);
            // Reached only when the call returns normally. Without this line a translator that
            // stopped throwing would pass unnoticed.
            ADD_FAILURE() << "expected std::runtime_error for type " << type;
        } catch (const std::runtime_error& e) {
            // The text names modalTypeToContext although eventToTalsenMessage was called, so the
            // exception has to pass through the outer method unchanged.
            EXPECT_STREQ(e.what(), "TalsenMessageTranslatorVX::modalTypeToContext failed");
        }
    }
}

// Casts the event to the expected class for the checks of the incoming table. On a mismatch it
// records a non-fatal failure and returns null, so each caller must test the pointer before
// reading members, and the loop can go on to the next row.
template <typename T> const T* expectClass(const EventRoot& event)
{
    const T* typed = ni::type_cast<T>(&event);
    EXPECT_TRUE(typed) << "the event has the wrong class (type id " << event.typeId << ")";
    return typed;
}

// One row of the incoming table: an envelope member as text and the checks on the event it must
// become.
struct IncomingCase {
    const char* name;
    const char* message; // the envelope's member, in text form
    // Runs only after the loop has made sure that an event exists, so it can take a reference. The
    // class is still unknown at that point, which is why the checks go through expectClass.
    std::function<void(const EventRoot&)> check;
};

// Checks the direction from amplifier to editor, where the slot offset is reversed: index 60
// becomes slot 59, 1 becomes 0, and 0 becomes -1 for no slot. Several answers arrive as the same
// event class the editor uses for its own command, such as a loaded preset index as
// LoadPresetEvent.
TEST(TalsenMessageTranslatorVX, EveryMappedMessageBecomesItsEvent)
{
    using Type = ModalState::Type;
    const std::vector<IncomingCase> cases {
        { "IndexButton", "indexButton { index: 1 event: BUTTON_UP }",
            [](const EventRoot& e) {
                // Buttons and encoders are mapped in one direction only. The editor can send them
                // as commands, but the same message coming in is reported as unsupported.
                if (auto* x = expectClass<UnsupportedEvent>(e)) {
                    EXPECT_EQ(x->errorType, UnsupportedErrorType::Unsupported);
                }
            } },
        { "IndexEncoder", "indexEncoder { index: 0 ticks: 1 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<UnsupportedEvent>(e)) {
                    EXPECT_EQ(x->errorType, UnsupportedErrorType::Unsupported);
                }
            } },
        { "LoopbackTest", R"(loopbackTest { data: "ping" })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<LoopbackEvent>(e)) {
                    EXPECT_EQ(x->data, "ping");
                }
            } },
        { "PresetJSONMessage", R"(presetJSONMessage { data: "{}" slotIndex: 60 })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<PresetRequestedEvent>(e)) {
                    // Index 60 in the message is the highest one used here and must land on slot
                    // 59.
                    EXPECT_EQ(x->slot.index, 59);
                    EXPECT_EQ(x->presetData, "{}");
                }
            } },
        { "CurrentPresetStatus",
            R"(currentPresetStatus { currentPresetData: "{}" currentSlotIndex: 1 currentPresetDirtyStatus: true })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<CurrentPresetRequestedEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 0);
                    EXPECT_TRUE(x->dirty);
                    EXPECT_EQ(x->presetData, "{}");
                }
            } },
        { "CurrentPresetStatus without a slot",
            R"(currentPresetStatus { currentPresetData: "{}" currentPresetDirtyStatus: false })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<CurrentPresetRequestedEvent>(e)) {
                    // A message without the slot field must give the same -1 as an explicit index
                    // of 0, so the event does not point at the first preset by mistake.
                    EXPECT_EQ(x->slot.index, -1);
                }
            } },
        { "SetDspUnitParameterStatus float",
            R"(setDspUnitParameterStatus { nodeId: "amp" parameterId: "gain" floatParameter: 0.5 })",
            [](const EventRoot& e) {
                // The value field that is set in the message selects the template argument of the
                // event: floatParameter gives float, boolParameter bool, stringParameter
                // std::string and sint32Parameter int.
                if (auto* x = expectClass<ParamTypeEvent<float>>(e)) {
                    EXPECT_EQ(x->nodeId, "amp");
                    EXPECT_EQ(x->parameterId, "gain");
                    // Exact comparison is fine here because 0.5 has an exact binary form.
                    EXPECT_EQ(x->value, 0.5F);
                    EXPECT_FALSE(x->fromAmp) << "an answer to the editor's own change";
                }
            } },
        { "SetDspUnitParameterStatus bool",
            R"(setDspUnitParameterStatus { nodeId: "amp" parameterId: "bypass" boolParameter: true })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ParamTypeEvent<bool>>(e)) {
                    EXPECT_TRUE(x->value);
                    EXPECT_FALSE(x->fromAmp);
                }
            } },
        { "DspUnitParameterStatus bool",
            R"(dspUnitParameterStatus { nodeId: "amp" parameterId: "bypass" boolParameter: true })",
            [](const EventRoot& e) {
                // Both parameter messages become the same event class, so fromAmp is what tells
                // them apart. Swapping the two would make the editor take its own change for one
                // made on the amplifier.
                if (auto* x = expectClass<ParamTypeEvent<bool>>(e)) {
                    EXPECT_TRUE(x->value);
                    EXPECT_TRUE(x->fromAmp) << "a change made on the amplifier itself";
                }
            } },
        { "DspUnitParameterStatus string",
            R"(dspUnitParameterStatus { nodeId: "rev" parameterId: "mode" stringParameter: "room" })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ParamTypeEvent<std::string>>(e)) {
                    EXPECT_EQ(x->value, "room");
                }
            } },
        { "DspUnitParameterStatus int",
            R"(dspUnitParameterStatus { nodeId: "dly" parameterId: "time" sint32Parameter: -7 })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ParamTypeEvent<int>>(e)) {
                    EXPECT_EQ(x->value, -7);
                }
            } },
        { "CurrentLoadedPresetIndexStatus 5",
            "currentLoadedPresetIndexStatus { currentLoadedPresetIndex: 5 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<LoadPresetEvent>(e)) {
                    // The message counts from 1, so 5 names slot 4. Sending that slot again gives
                    // presetIndex 5, as the outgoing table shows.
                    EXPECT_EQ(x->slot.index, 4);
                }
            } },
        { "CurrentLoadedPresetIndexStatus 1",
            "currentLoadedPresetIndexStatus { currentLoadedPresetIndex: 1 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<LoadPresetEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 0);
                }
            } },
        { "CurrentLoadedPresetIndexStatus 60",
            "currentLoadedPresetIndexStatus { currentLoadedPresetIndex: 60 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<LoadPresetEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 59);
                }
            } },
        { "CurrentLoadedPresetIndexStatus 0 names no slot",
            "currentLoadedPresetIndexStatus { currentLoadedPresetIndex: 0 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<LoadPresetEvent>(e)) {
                    // The reverse of the outgoing case in which slot -1 is sent as 0, so "no slot"
                    // survives both directions.
                    EXPECT_EQ(x->slot.index, -1);
                }
            } },
        { "PresetEditedStatus", "presetEditedStatus { presetEdited: true }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<PresetEditedStatusEvent>(e)) {
                    EXPECT_TRUE(x->edited);
                    // The message carries only presetEdited, so discardable has to be true without
                    // anything on the wire asking for it.
                    EXPECT_TRUE(x->discardable);
                }
            } },
        { "ReplaceNodeStatus",
            R"(replaceNodeStatus { nodeIdReplaced: "mod" talsenIdReplaced: "ZELT_Phaser" })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<NodeReplacedEvent>(e)) {
                    // The message holds a single node id, and the event has two. Both must receive
                    // it: the unit changes while the node keeps its id.
                    EXPECT_EQ(x->nodeId, "mod");
                    EXPECT_EQ(x->newNodeId, "mod");
                    EXPECT_EQ(x->talsenId, "ZELT_Phaser");
                }
            } },
        { "ShiftPresetStatus", "shiftPresetStatus { indexToShiftFrom: 6 indexToShiftTo: 3 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ShiftPresetEvent>(e)) {
                    // The order of the two slots matters for a shift. With 6 and 3 becoming 5 and
                    // 2, exchanged fields would be noticed.
                    EXPECT_EQ(x->firstSlot.index, 5);
                    EXPECT_EQ(x->secondSlot.index, 2);
                }
            } },
        { "SwapPresetStatus", "swapPresetStatus { indexA: 1 indexB: 60 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<SwapPresetEvent>(e)) {
                    EXPECT_EQ(x->firstSlot.index, 0);
                    EXPECT_EQ(x->secondSlot.index, 59);
                }
            } },
        { "CurrentLoadedPresetIndexBypassStatus",
            "currentLoadedPresetIndexBypassStatus { currentLoadedPresetIndex: 2 bypassStatus: [true, false, "
            "true] }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<CurrentLoadedPresetBypassEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 1);
                    // The extra parentheses keep the commas inside the braces from being read as
                    // separators between macro arguments.
                    EXPECT_EQ(x->bypassStatus, (std::vector<bool> { true, false, true }));
                }
            } },
        { "CurrentDisplayedPresetIndexStatus",
            "currentDisplayedPresetIndexStatus { currentDisplayedPresetIndex: 8 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<CurrentDisplayedPresetEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 7);
                }
            } },
        { "PresetSavedStatus", R"(presetSavedStatus { name: "CLEAN" slot: 3 })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<SaveCurrentPresetToEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 2);
                    EXPECT_EQ(x->name, "CLEAN");
                }
            } },
        // Texts that go into presets are made valid UTF-8; a stray byte becomes U+FFFD.
        { "PresetSavedStatusNameNotUtf8", R"(presetSavedStatus { name: "\377CLEAN\303" slot: 3 })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<SaveCurrentPresetToEvent>(e)) {
                    // Byte 0xFF is not valid anywhere in UTF-8, and 0xC3 starts a two-byte
                    // sequence that never continues, so each is replaced by EF BF BD. The literal
                    // is split before CLEAN because a hex escape takes every hex digit that
                    // follows, and C is one.
                    EXPECT_EQ(x->name,
                        "\xef\xbf\xbd"
                        "CLEAN\xef\xbf\xbd");
                }
            } },
        { "TextParameterNotUtf8",
            R"(dspUnitParameterStatus { nodeId: "amp" parameterId: "cabsimType" stringParameter: "4x12\200" })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ParamTypeEvent<std::string>>(e)) {
                    // Byte 0x80 is a continuation byte with nothing before it to continue, so it
                    // is replaced while the text in front of it stays.
                    EXPECT_EQ(x->value, "4x12\xef\xbf\xbd");
                }
            } },
        { "ClearPresetStatus", "clearPresetStatus { slotIndex: 4 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ClearPresetEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 3);
                    // The status says nothing about loading, so the flag must come out false. The
                    // outgoing event of the same class can carry true.
                    EXPECT_FALSE(x->isLoadPreset);
                }
            } },
        { "NewPresetSavedStatus", R"(newPresetSavedStatus { presetData: "{}" presetSlot: 10 })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<SavePresetAsEvent>(e)) {
                    EXPECT_EQ(x->slot.index, 9);
                    EXPECT_EQ(x->presetData, "{}");
                    // As with a cleared preset, the status has no load flag, and the event must
                    // not claim one.
                    EXPECT_FALSE(x->isLoadPreset);
                }
            } },
        { "AuditionPresetStatus", R"(auditionPresetStatus { presetData: "{}" })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<AuditionPresetEvent>(e)) {
                    EXPECT_EQ(x->presetData, "{}");
                    // Nothing in the message corresponds to this flag. It must be set for an
                    // audition reported by the amplifier.
                    EXPECT_TRUE(x->supersedesDiscardable);
                }
            } },
        { "ExitAuditionPresetStatus", "exitAuditionPresetStatus { isSuccess: false }",
            [](const EventRoot& e) { expectClass<ExitAuditioningEvent>(e); } },
        { "AuditionStateStatus", "auditionStateStatus { isAuditioning: true }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<AuditionStatusRequestedEvent>(e)) {
                    EXPECT_TRUE(x->value);
                }
            } },
        { "ProductIdentificationStatus", R"(productIdentificationStatus { id: "brantor-vx" })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ProductIdentificationRequestedEvent>(e)) {
                    EXPECT_EQ(x->value, "brantor-vx");
                }
            } },
        { "FirmwareVersionStatus", R"(firmwareVersionStatus { version: "1.4.2" })",
            [](const EventRoot& e) {
                if (auto* x = expectClass<FirmwareVersionRequestedEvent>(e)) {
                    EXPECT_EQ(x->value, "1.4.2");
                }
            } },
        { "UsbGainStatus", "usbGainStatus { valueDB: -3.5 }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<UsbGainRequestedEvent>(e)) {
                    EXPECT_EQ(x->value, -3.5F);
                }
            } },
        { "QASlotsStatus", "qASlotsStatus { slots: [1, 4, 0] }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<QASlotsRequestedEvent>(e)) {
                    // A 0 in the list is kept as -1 rather than skipped, so the remaining slots
                    // hold their positions: 1, 4, 0 becomes 0, 3, -1.
                    EXPECT_EQ(x->slots, (std::vector<AmpIndex> { 0, 3, -1 }));
                }
            } },
        { "ModalStatus 7 ends", "modalStatusMessage { context: TUNER_DISABLE state: OK }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ModalStatusEvent>(e)) {
                    // Whether something begins or ends follows from the context alone. Here state
                    // OK goes with an end, and the next row has FAIL with a begin.
                    EXPECT_FALSE(x->begin);
                    EXPECT_EQ(x->type, Type::TunerDisable);
                }
            } },
        { "ModalStatus 10 begins", "modalStatusMessage { context: VAEL_BUSY_BEGIN state: FAIL }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ModalStatusEvent>(e)) {
                    // The state is FAIL, yet this is still a begin, because context 10 decides it.
                    EXPECT_TRUE(x->begin);
                    EXPECT_EQ(x->type, Type::BusyBegin);
                }
            } },
        { "UnsupportedMessageStatus 5", "unsupportedMessageStatus { status: FACTORY_RESTORE_IN_PROGRESS }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<UnsupportedEvent>(e)) {
                    EXPECT_EQ(x->errorType, UnsupportedErrorType::FactoryRestoreInProgress);
                }
            } },
        { "UnsupportedMessageStatus 0", "unsupportedMessageStatus { status: UNSUPPORTED }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<UnsupportedEvent>(e)) {
                    // Status 0 gives the same error type that incoming button and encoder messages
                    // produce.
                    EXPECT_EQ(x->errorType, UnsupportedErrorType::Unsupported);
                }
            } },
        { "ConnectionStatus", "connectionStatus { isConnected: true }",
            [](const EventRoot& e) {
                if (auto* x = expectClass<ConnectionStatusRequestedEvent>(e)) {
                    EXPECT_TRUE(x->value);
                }
            } },
    };

    const TalsenMessageTranslatorVX translator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The envelope goes in as a temporary, so its ownership passes to the translator and the
        // resulting event must not depend on the test keeping the message alive.
        const auto event = translator.talsenMessageToEvent(
            envelope(std::string("responseType: IS_LAST_ACK ") + c.message));
        // Fatal, because the event is dereferenced in the next two checks.
        ASSERT_TRUE(event);
        EXPECT_FALSE(event->unsolicited) << "the receiving side sets the flag, not the translator";
        c.check(*event);
    }
}

// Separates two kinds of empty result. Expected messages and parameter messages without a value
// are dropped silently, while kinds without a mapping leave a warning that names their number.
TEST(TalsenMessageTranslatorVX, MessagesWithoutAnEventGiveNothing)
{
    struct Case {
        const char* name;
        const char* message;
        const char* warning; // nullptr: nothing is logged
    };
    // The number in a warning is that of the member set in the envelope, and 0 stands for an
    // envelope with none. firmwareVersionRequest is therefore logged as 102, although the same
    // message is valid in the outgoing direction.
    const std::vector<Case> cases {
        { "heartbeat is expected, not worth a warning", "heartbeat { dummyField: true }", nullptr },
        { "parameter answer without a value",
            R"(setDspUnitParameterStatus { nodeId: "amp" parameterId: "gain" })", nullptr },
        { "parameter report without a value",
            R"(dspUnitParameterStatus { nodeId: "amp" parameterId: "gain" })", nullptr },
        { "envelope without a member", "", "talsenMessageToEvent 0 not handled." },
        { "kind the editor does not read", "lineOutGainStatus { valueDB: 1 }",
            "talsenMessageToEvent 111 not handled." },
        { "a request only the editor sends", "firmwareVersionRequest { request: true }",
            "talsenMessageToEvent 102 not handled." },
    };
    const TalsenMessageTranslatorVX translator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a warning from an earlier row cannot satisfy or break the
        // checks below.
        LogCapture log;
        EXPECT_FALSE(
            translator.talsenMessageToEvent(envelope(std::string("responseType: UNSOLICITED ") + c.message)));
        if (c.warning) {
            // The count finds the expected warning once, and the check of the total after it rules
            // out further lines with other text.
            EXPECT_EQ(log.count(std::string("warning|*** TalsenMessageTranslatorVX::") + c.warning), 1U);
            EXPECT_EQ(log.lines().size(), 1U);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    // Kept out of the table because envelope() always returns a message, even after a parse
    // failure.
    EXPECT_FALSE(translator.talsenMessageToEvent(nullptr));
}

// Checks which received message number counts as the answer to a sent one. In these rows 113
// accepts only 113 and 102 accepts only 103, while other commands are not tied to one kind: 34 is
// answered by 200 as well as by 35.
TEST(TalsenMessageTranslatorVX, OnlyTheMappedKindEndsAModalOrFirmwareCommand)
{
    struct Case {
        int sent;
        int received;
        bool valid;
    };
    const std::vector<Case> cases {
        { 113, 113, true },
        { 113, 35, false },
        { 113, 103, false },
        { 102, 103, true },
        { 102, 113, false },
        { 102, 102, false },
        { 34, 200, true },
        { 34, 35, true },
        { 0, 5, true },
    };
    const TalsenMessageTranslatorVX translator;
    // Both numbers go into the failure text, since rows without a name would otherwise be hard to
    // tell apart.
    for (const auto& c : cases)
        EXPECT_EQ(translator.isValidAck(c.sent, c.received), c.valid)
            << c.sent << " answered by " << c.received;
}

TEST(TalsenMessageTranslatorVX, ConversionHelpersKeepDeclaredValuesOnly)
{
    // Start values for the two output parameters. They must differ from what the valid call
    // further down writes, or that call would prove nothing.
    auto type = ModalState::Type::SyncBegin;
    bool begin = true;
    // 12 and -1 lie just outside the contexts 0 to 11. Unlike the opposite conversion, this one
    // does not throw but leaves both outputs as they were, so a caller has to initialise them.
    TalsenMessageTranslatorVX::modalContextToType(12, type, begin);
    TalsenMessageTranslatorVX::modalContextToType(-1, type, begin);
    EXPECT_EQ(type, ModalState::Type::SyncBegin) << "an undeclared context writes nothing";
    EXPECT_TRUE(begin);
    // The highest valid context. It changes both outputs, SyncBegin to BusyEnd and true to false,
    // which shows that the earlier calls were ignored because of their values.
    TalsenMessageTranslatorVX::modalContextToType(11, type, begin);
    EXPECT_EQ(type, ModalState::Type::BusyEnd);
    EXPECT_FALSE(begin);

    // Types and contexts share their numbers over the whole valid range, so a type added on one
    // side only would break this match.
    for (int context = 0; context <= 11; ++context)
        EXPECT_EQ(
            TalsenMessageTranslatorVX::modalTypeToContext(static_cast<ModalState::Type>(context)), context);

    EXPECT_EQ(TalsenMessageTranslatorVX::unsupportedMessageStatusToType(INVALID_NODE_ID),
        UnsupportedErrorType::InvalidNodeId);
    // An unknown status falls back to Unsupported instead of throwing, so the caller always gets a
    // usable error type.
    EXPECT_EQ(TalsenMessageTranslatorVX::unsupportedMessageStatusToType(static_cast<ErrorType>(9)),
        UnsupportedErrorType::Unsupported);
}

} // namespace
