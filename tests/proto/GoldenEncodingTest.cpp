// SPDX-License-Identifier: GPL-3.0-or-later
// Golden byte vectors of the amplifier messages: each message, built as the editor builds it, must
// serialise to exactly these bytes, and the bytes must parse back to a message that writes them again.
#include "ProtoTestSupport.h"
#include "TalsenMessageVX.pb.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

using google::protobuf::Message;
using qoru::test::bytesFromHex;
using qoru::test::hexFromBytes;

// Pins the wire bytes of the amplifier messages in two tables. Each golden case pairs a builder
// with its expected hex; the parameterised test builds the message, compares its bytes and size,
// then parses the vector into a fresh message and serialises that again. The second table lists
// the tag of each envelope member and is checked through protobuf reflection, so it needs no
// builder per member. Both tables depend on the hex helpers, which write upper-case pairs
// separated by blanks.
struct GoldenCase {
    const char* name;
    std::function<std::unique_ptr<Message>()> build;
    // A std::string rather than a literal, because one row assembles its vector from
    // presetDocument.
    std::string hex;
};

void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

// An envelope as the editor sends it; `fill` sets its one member.
std::function<std::unique_ptr<Message>()> sent(std::function<void(TalsenMessageVX&)> fill)
{
    // The filler is captured by copy, since the returned function runs in the test body, long
    // after this parameter is gone.
    return [fill] {
        auto envelope = std::make_unique<TalsenMessageVX>();
        // UNSOLICITED has the value 0, but proto2 writes a field that was set even when it holds
        // zero. That is why the envelope vectors begin with 08 00.
        envelope->set_responsetype(UNSOLICITED);
        fill(*envelope);
        return envelope;
    };
}

// A message kind on its own, without the envelope.
template <typename Kind> std::function<std::unique_ptr<Message>()> body(std::function<void(Kind&)> fill)
{
    // Kind can't be deduced from a lambda, so callers name it, as in body<UsbGainSet>. These
    // vectors have neither the 08 00 prefix nor a member tag and length.
    return [fill] {
        auto kind = std::make_unique<Kind>();
        fill(*kind);
        return kind;
    };
}

// Selects the parameter member and sets both ids, even when they are empty: "" is still written,
// as 0A 00 and 12 00. The returned pointer belongs to the envelope and is used to add the value.
SetDspUnitParameter* parameter(TalsenMessageVX& e, const char* node, const char* id)
{
    auto* p = e.mutable_setdspunitparameter();
    p->set_nodeid(node);
    p->set_parameterid(id);
    return p;
}

// Must be defined before goldenCases, whose initialiser reads it. Its 300 bytes push the length
// past one varint byte: 300 is 2 × 128 + 44, so the low part is written as 2C with the
// continuation bit (AC), followed by 02.
const std::string presetDocument(300, 'x');

// To read a row, take the heartbeat: 08 00 is the response type, CA 0C the member's tag (201 × 8 +
// 2 = 1610), 02 its length and 08 01 its field 1 set to true. Floats are four little-endian bytes,
// so 120.0f (0x42F00000) ends as 00 00 F0 42. The sint32 values are zigzag coded, which keeps
// small negatives short: -3 becomes 5, 2 becomes 4, and INT_MIN becomes 0xFFFFFFFF in five bytes.
const GoldenCase goldenCases[] = {
    { "Heartbeat", sent([](auto& e) { e.mutable_heartbeat()->set_dummyfield(true); }),
        "08 00 CA 0C 02 08 01" },
    { "AckWithoutMember",
        [] {
            auto e = std::make_unique<TalsenMessageVX>();
            // IS_LAST_ACK is 2. With no member selected, the envelope is just this one field.
            e->set_responsetype(IS_LAST_ACK);
            return e;
        },
        "08 02" },

    { "ParameterBool", sent([](auto& e) { parameter(e, "delay", "bypass")->set_boolparameter(true); }),
        "08 00 92 02 11 0A 05 64 65 6C 61 79 12 06 62 79 70 61 73 73 30 01" },
    { "ParameterFloat",
        sent([](auto& e) { parameter(e, "delay", "tapTimeBPM")->set_floatparameter(120.0f); }),
        "08 00 92 02 18 0A 05 64 65 6C 61 79 12 0A 74 61 70 54 69 6D 65 42 50 4D 1D 00 00 F0 42" },
    { "ParameterSint32Negative", sent([](auto& e) { parameter(e, "", "")->set_sint32parameter(-3); }),
        "08 00 92 02 06 0A 00 12 00 28 05" },
    { "ParameterSint32Positive", sent([](auto& e) { parameter(e, "", "")->set_sint32parameter(2); }),
        "08 00 92 02 06 0A 00 12 00 28 04" },
    { "ParameterSint32Min", sent([](auto& e) { parameter(e, "", "")->set_sint32parameter(INT_MIN); }),
        "08 00 92 02 0A 0A 00 12 00 28 FF FF FF FF 0F" },
    { "ParameterString", sent([](auto& e) { parameter(e, "n", "p")->set_stringparameter("ab"); }),
        "08 00 92 02 0A 0A 01 6E 12 01 70 22 02 61 62" },
    { "ReplaceNodeWithPassthrough", sent([](auto& e) {
         e.mutable_replacenode()->set_nodeidtoreplace("mod");
         // The second mutable call returns the same submessage, so both fields share one member.
         // Its length 14 is hexadecimal: 5 bytes for "mod" and 15 for the unit name make 20.
         e.mutable_replacenode()->set_talsenidtoreplacewith("ZELT_Passthru");
     }),
        "08 00 BA 02 14 0A 03 6D 6F 64 12 0D 5A 45 4C 54 5F 50 61 73 73 74 68 72 75" },

    { "RetrievePresetSlot1", sent([](auto& e) { e.mutable_retrievepreset()->set_slot(1); }),
        "08 00 CA 06 02 08 01" },
    { "LoadPresetSlot5", sent([](auto& e) { e.mutable_loadpreset()->set_presetindex(5); }),
        "08 00 8A 02 02 08 05" },
    { "SaveCurrentPreset", sent([](auto& e) { e.mutable_savecurrentpreset()->set_save(true); }),
        "08 00 AA 03 02 08 01" },
    { "ClearPresetSlot60NotLoaded", sent([](auto& e) {
         e.mutable_clearpreset()->set_slotindex(60);
         // Setting false explicitly is what puts 10 00 on the wire; without this call the field
         // would be absent.
         e.mutable_clearpreset()->set_isloadpreset(false);
     }),
        "08 00 9A 03 04 08 3C 10 00" },
    { "SavePresetAs300ByteDocument", body<SavePresetAs>([](auto& m) {
         m.set_presetdata(presetDocument);
         m.set_isloadpreset(true);
         m.set_presetslot(7);
     }),
        "0A AC 02 " + hexFromBytes(presetDocument) + " 10 01 18 07" },

    { "BypassStatusUnpacked", body<CurrentLoadedPresetIndexBypassStatus>([](auto& m) {
         m.set_currentloadedpresetindex(3);
         // Each element gets its own tag 10, including the false ones, so position and count
         // survive. An empty list writes nothing, as the next row shows.
         for (bool bypassed : { true, false, false, true })
             m.add_bypassstatus(bypassed);
     }),
        "08 03 10 01 10 00 10 00 10 01" },
    { "BypassStatusEmpty",
        body<CurrentLoadedPresetIndexBypassStatus>([](auto& m) { m.set_currentloadedpresetindex(3); }),
        "08 03" },
    { "ShiftPreset2To5", sent([](auto& e) {
         e.mutable_shiftpreset()->set_indextoshiftfrom(2);
         e.mutable_shiftpreset()->set_indextoshiftto(5);
     }),
        "08 00 CA 02 04 08 02 10 05" },
    { "PresetEdited", sent([](auto& e) { e.mutable_preseteditedstatus()->set_presetedited(true); }),
        "08 00 B2 02 02 08 01" },
    { "AuditionStateRequest", sent([](auto& e) { e.mutable_auditionstaterequest()->set_request(true); }),
        "08 00 F2 03 02 08 01" },
    { "ExitAudition", sent([](auto& e) { e.mutable_exitauditionpreset()->set_exit(true); }),
        "08 00 E2 03 02 08 01" },

    { "FirmwareVersionRequest", sent([](auto& e) { e.mutable_firmwareversionrequest()->set_request(true); }),
        "08 00 B2 06 02 08 01" },
    { "UsbGainRequest", sent([](auto& e) { e.mutable_usbgainrequest()->set_request(true); }),
        "08 00 D2 06 02 08 01" },
    { "QASlotsRequest", sent([](auto& e) { e.mutable_qaslotsrequest()->set_request(true); }),
        "08 00 E2 06 02 08 01" },
    { "ConnectionStatusRequest",
        sent([](auto& e) { e.mutable_connectionstatusrequest()->set_request(true); }),
        "08 00 D2 0C 02 08 01" },
    { "UsbGainMinus15", sent([](auto& e) { e.mutable_usbgainset()->set_valuedb(-15.0f); }),
        "08 00 92 07 05 0D 00 00 70 C1" },
    { "UsbGainPlus15", body<UsbGainSet>([](auto& m) { m.set_valuedb(15.0f); }), "0D 00 00 70 41" },
    { "UsbGainZeroIsWritten", body<UsbGainSet>([](auto& m) { m.set_valuedb(0.0f); }), "0D 00 00 00 00" },
    { "QASlotsSetTwoEntries", sent([](auto& e) {
         e.mutable_qaslotsset()->add_slots(1);
         // Appends to the same list: two tagged entries inside one member of length 4. In the next
         // row, merely calling the mutable accessor selects the member, which is then written with
         // length 0.
         e.mutable_qaslotsset()->add_slots(6);
     }),
        "08 00 A2 07 04 08 01 08 06" },
    { "QASlotsSetEmpty", sent([](auto& e) { e.mutable_qaslotsset(); }), "08 00 A2 07 00" },
    { "ModalSyncBegin", sent([](auto& e) {
         e.mutable_modalstatusmessage()->set_context(SYNC_BEGIN);
         // Both enums are 0 here, and both are still written because they were set.
         e.mutable_modalstatusmessage()->set_state(OK);
     }),
        "08 00 8A 07 04 08 00 10 00" },
    { "ModalTunerEnable", body<ModalStatusMessage>([](auto& m) {
         m.set_context(TUNER_ENABLE);
         m.set_state(OK);
     }),
        "08 06 10 00" },
    { "ModalBusyEnd", body<ModalStatusMessage>([](auto& m) {
         // VAEL_BUSY_END is 11, hence 0B.
         m.set_context(VAEL_BUSY_END);
         m.set_state(OK);
     }),
        "08 0B 10 00" },
    { "FirmwareVersionEmptyText", body<FirmwareVersionStatus>([](auto& m) { m.set_version(""); }), "0A 00" },

    { "EncoderUp", sent([](auto& e) {
         e.mutable_indexencoder()->set_index(0);
         e.mutable_indexencoder()->set_ticks(1);
     }),
        "08 00 22 04 08 00 10 01" },
    { "EncoderDownTenByteVarint", body<IndexEncoder>([](auto& m) {
         m.set_index(0);
         // Ticks is not zigzag coded. A negative value is sign-extended to 64 bits, so -1 takes
         // ten bytes: nine FF and a final 01.
         m.set_ticks(-1);
     }),
        "08 00 10 FF FF FF FF FF FF FF FF FF 01" },
    { "ButtonDownNoTimestamp", body<IndexButton>([](auto& m) {
         m.set_index(2);
         // The timestamp is left unset, so nothing follows the event; the next row adds it as 18
         // AC 02.
         m.set_event(IndexButton_Event_BUTTON_DOWN);
     }),
        "08 02 10 01" },
    { "ButtonDownWithTimestamp", body<IndexButton>([](auto& m) {
         m.set_index(2);
         m.set_event(IndexButton_Event_BUTTON_DOWN);
         m.set_timestamp_ms(300);
     }),
        "08 02 10 01 18 AC 02" },
    { "ActiveDisplayEmptyName", sent([](auto& e) { e.mutable_activedisplay()->set_pagename(""); }),
        "08 00 2A 02 0A 00" },
    { "ProcessorUtilizationRequest",
        sent([](auto& e) { e.mutable_processorutilizationrequest()->set_request(true); }),
        "08 00 32 02 08 01" },
    { "ProcessorUtilization", body<ProcessorUtilization>([](auto& m) {
         // Tags 0D, 15 and 1D are fields 1 to 3 with the four-byte wire type; 1.0f is 0x3F800000,
         // written as 00 00 80 3F.
         m.set_percent(1.0f);
         m.set_minpercent(0.5f);
         m.set_maxpercent(2.0f);
     }),
        "0D 00 00 80 3F 15 00 00 00 3F 1D 00 00 00 40" },
    { "LoopbackEmptyText", sent([](auto& e) { e.mutable_loopbacktest()->set_data(""); }),
        "08 00 F2 01 02 0A 00" },
};

class GoldenEncoding : public testing::TestWithParam<GoldenCase> { };

TEST_P(GoldenEncoding, SerialisesToTheVectorAndParsesBack)
{
    const auto message = GetParam().build();
    // Stops here when a row forgets a required field, naming the field instead of leaving a
    // confusing byte difference.
    ASSERT_TRUE(message->IsInitialized()) << message->InitializationErrorString();
    const std::string expected = bytesFromHex(GetParam().hex);

    // Both sides go through hexFromBytes, so a mismatch prints readable bytes and the spacing used
    // in the table doesn't matter.
    EXPECT_EQ(hexFromBytes(message->SerializeAsString()), hexFromBytes(expected));
    // The computed size is a separate result from the written bytes, and length prefixes are built
    // on it.
    EXPECT_EQ(message->ByteSizeLong(), expected.size());

    // New() gives an empty message of the same concrete type, owned by the caller, so nothing from
    // the built message can leak into the parsed one.
    std::unique_ptr<Message> parsed(message->New());
    ASSERT_TRUE(parsed->ParseFromString(expected));
    EXPECT_EQ(hexFromBytes(parsed->SerializeAsString()), hexFromBytes(expected));
}

// CaseName turns the row names into test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Wire, GoldenEncoding, testing::ValuesIn(goldenCases), qoru::test::CaseName());

// Every member's envelope tag, as the peer expects it: number × 8 + 2 as a varint. A wrong field
// number or a misspelt member name shows up here even for the kinds the editor never sends.
struct MemberTag {
    // The name as the schema spells it, case included (qASlotsSet), not the lower-case C++
    // accessor.
    const char* member;
    const char* tag;
};

// Fields up to 15 fit in one byte: 15 × 8 + 2 is 122, or 7A. Field 30 gives 242, which needs two:
// F2 01.
const MemberTag memberTags[] = {
    { "indexPot", "12" },
    { "indexButton", "1A" },
    { "indexEncoder", "22" },
    { "activeDisplay", "2A" },
    { "processorUtilizationRequest", "32" },
    { "processorUtilization", "3A" },
    { "memoryUsageRequest", "42" },
    { "memoryUsageStatus", "4A" },
    { "presetJSONMessageRequest_VX", "52" },
    { "frameBufferMessageRequest", "5A" },
    { "frameBufferMessage", "62" },
    { "vx4FootswitchModeRequest", "6A" },
    { "vx4FootswitchModeStatus", "72" },
    { "loadPreset_TestSuite", "7A" },
    { "loopbackTest", "F2 01" },
    { "presetJSONMessage", "FA 01" },
    { "currentPresetStatus", "82 02" },
    { "loadPreset", "8A 02" },
    { "setDspUnitParameter", "92 02" },
    { "setDspUnitParameterStatus", "9A 02" },
    { "dspUnitParameterStatus", "A2 02" },
    { "currentLoadedPresetIndexStatus", "AA 02" },
    { "presetEditedStatus", "B2 02" },
    { "replaceNode", "BA 02" },
    { "replaceNodeStatus", "C2 02" },
    { "shiftPreset", "CA 02" },
    { "shiftPresetStatus", "D2 02" },
    { "swapPreset", "DA 02" },
    { "swapPresetStatus", "E2 02" },
    { "currentPresetSet", "EA 02" },
    { "currentLoadedPresetIndexBypassStatus", "F2 02" },
    { "currentDisplayedPresetIndexStatus", "FA 02" },
    { "presetSavedStatus", "92 03" },
    { "clearPreset", "9A 03" },
    { "clearPresetStatus", "A2 03" },
    { "saveCurrentPreset", "AA 03" },
    { "saveCurrentPresetTo", "B2 03" },
    { "savePresetAs", "BA 03" },
    { "newPresetSavedStatus", "C2 03" },
    { "renamePresetAt", "CA 03" },
    { "auditionPreset", "D2 03" },
    { "auditionPresetStatus", "DA 03" },
    { "exitAuditionPreset", "E2 03" },
    { "exitAuditionPresetStatus", "EA 03" },
    { "auditionStateRequest", "F2 03" },
    { "auditionStateStatus", "FA 03" },
    { "productIdentificationStatus", "A2 06" },
    { "productIdentificationRequest", "AA 06" },
    { "firmwareVersionRequest", "B2 06" },
    { "firmwareVersionStatus", "BA 06" },
    { "currentPresetRequest", "C2 06" },
    { "retrievePreset", "CA 06" },
    { "usbGainRequest", "D2 06" },
    { "usbGainStatus", "DA 06" },
    { "qASlotsRequest", "E2 06" },
    { "qASlotsStatus", "EA 06" },
    { "lineOutGainRequest", "F2 06" },
    { "lineOutGainStatus", "FA 06" },
    { "modalStatusMessage", "8A 07" },
    { "usbGainSet", "92 07" },
    { "lineOutGainSet", "9A 07" },
    { "qASlotsSet", "A2 07" },
    { "unsupportedMessageStatus", "C2 0C" },
    { "heartbeat", "CA 0C" },
    { "connectionStatusRequest", "D2 0C" },
    { "connectionStatus", "DA 0C" },
};

TEST(EnvelopeMembers, EachMemberIsWrittenUnderItsTag)
{
    const auto* type = TalsenMessageVX::descriptor()->FindOneofByName("type");
    ASSERT_NE(type, nullptr);
    // A member added to the schema without a row here fails this count.
    EXPECT_EQ(type->field_count(), static_cast<int>(std::size(memberTags)));

    for (const auto& [member, tag] : memberTags) {
        SCOPED_TRACE(member);
        const auto* field = TalsenMessageVX::descriptor()->FindFieldByName(member);
        // A misspelt name yields null, which the next lines would dereference. The assertion ends
        // the whole test, so later rows are not checked.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->containing_oneof(), type);

        // An empty member of any kind: the bytes are the envelope's response type, the tag, length 0.
        TalsenMessageVX envelope;
        envelope.set_responsetype(UNSOLICITED);
        // Creates the member by reflection and makes it the oneof's current case, replacing a
        // generated accessor for each row.
        envelope.GetReflection()->MutableMessage(&envelope, field);
        EXPECT_EQ(envelope.type_case(), field->number());
        // wireHex skips the required-field check, which many empty members would fail. For
        // indexPot the expected text is 08 00 12 00.
        EXPECT_EQ(qoru::test::wireHex(envelope), std::string("08 00 ") + tag + " 00");
    }
}

} // namespace
