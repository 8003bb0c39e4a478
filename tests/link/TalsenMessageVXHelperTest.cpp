// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TalsenMessageVXHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qoru {
namespace {

using H = TalsenMessageVXHelper;
using Builder = std::function<H::Envelope(ResponseType)>;

// Checks that the message builders produce envelopes the protobuf parser accepts and that values
// reach the wire unchanged. The parameterised suite runs each builder with three response types,
// compares the oneof case with an expected field number and round-trips the bytes. The plain tests
// then pin exact encodings, edge values and the choice of oneof member. Both kinds compare bytes
// through this helper, which serialises without the required-field check, so an incomplete message
// still yields bytes and it is the explicit checks and the parse that reject it.
std::string bytesOf(const google::protobuf::MessageLite& message)
{
    std::string bytes;
    message.SerializePartialToString(&bytes);
    return bytes;
}

// One row of the suite: a name that becomes part of the test name, a call with fixed arguments,
// and the expected oneof case. Only the response type is left open, so the test can vary it.
struct BuilderCase {
    std::string name;
    Builder build;
    int fieldNumber; ///< the oneof case the envelope must carry
};

class Builders : public ::testing::TestWithParam<BuilderCase> { };

// Every builder must set each required field, or the amplifier's parse refuses the message.
TEST_P(Builders, BuildsACompleteEnvelopeThatSurvivesTheWire)
{
    // GetParam() refers to the row of the running instance, so each builder passes or fails as a
    // test of its own.
    const auto& c = GetParam();
    // The response type is a separate argument of each builder, so a builder that ignored it and
    // wrote a constant would fail for at least two of the three values.
    for (const auto responseType : { UNSOLICITED, NOT_LAST_ACK, IS_LAST_ACK }) {
        const auto envelope = c.build(responseType);
        // Stops the test here, since the checks below dereference the envelope.
        ASSERT_NE(envelope, nullptr);
        // IsInitialized() also looks into the nested message, and the error string names the
        // required fields that are unset.
        EXPECT_TRUE(envelope->IsInitialized()) << envelope->InitializationErrorString();
        // Presence is checked apart from the value: an unset field reads as its default, so
        // comparing the value alone could pass for a field that was never set.
        EXPECT_TRUE(envelope->has_responsetype());
        EXPECT_EQ(envelope->responsetype(), responseType);
        // Generated oneof case constants equal the field numbers, so the cast allows a comparison
        // with the plain number in the row. An envelope with no member set would give 0.
        EXPECT_EQ(static_cast<int>(envelope->type_case()), c.fieldNumber);

        TalsenMessageVX parsed;
        // Parsing fails when a required field is missing, which makes this the receiving side's
        // view of the same rule.
        ASSERT_TRUE(parsed.ParseFromString(bytesOf(*envelope)));
        // Equal bytes after the round trip show that parsing neither lost nor altered a field.
        EXPECT_EQ(bytesOf(parsed), bytesOf(*envelope));
    }
}

// Shared by the slot builders in the suite and by the byte test below, which relies on exactly
// these two values in this order.
const std::vector<std::uint32_t> two_slots { 2, 5 };

// The last number of each row is the expected oneof field number. A new builder needs a row here
// to be covered, and its name must be unique and consist of letters and digits, because the lambda
// at the end hands it to GoogleTest as the test name.
INSTANTIATE_TEST_SUITE_P(Every, Builders,
    ::testing::Values(BuilderCase { "LoadPreset", [](ResponseType r) { return H::getLoadPreset(3, r); }, 33 },
        BuilderCase { "CurrentLoadedPresetIndexStatus",
            [](ResponseType r) { return H::getCurrentLoadedPresetIndexStatus(3, r); }, 37 },
        BuilderCase { "PresetSavedStatus",
            [](ResponseType r) { return H::getPresetSavedStatus("CLEAN   TONE    ", 4, r); }, 50 },
        BuilderCase {
            "PresetJSONMessage", [](ResponseType r) { return H::getPresetJSONMessage("{}", 1, r); }, 31 },
        BuilderCase { "CurrentPresetStatus",
            [](ResponseType r) { return H::getCurrentPresetStatus("{}", 1, true, r); }, 32 },
        BuilderCase {
            "PresetEditedStatus", [](ResponseType r) { return H::getPresetEditedStatus(false, r); }, 38 },
        BuilderCase { "SetDspUnitParameterFloat",
            [](ResponseType r) { return H::getSetDspUnitParameter("n", "gain", 0.5f, r); }, 34 },
        BuilderCase { "SetDspUnitParameterStatusInt",
            [](ResponseType r) { return H::getSetDspUnitParameterStatus("n", "p", 7, r); }, 35 },
        BuilderCase { "DspUnitParameterStatusBool",
            [](ResponseType r) { return H::getDspUnitParameterStatus("n", "p", false, r); }, 36 },
        BuilderCase {
            "ReplaceNode", [](ResponseType r) { return H::getReplaceNode("amp", "unit.x", r); }, 39 },
        BuilderCase { "FirmwareVersionRequest",
            [](ResponseType r) { return H::getFirmwareVersionRequest(true, r); }, 102 },
        BuilderCase { "FirmwareVersionStatus",
            [](ResponseType r) { return H::getFirmwareVersionStatus("1.0.0", r); }, 103 },
        BuilderCase { "ProductIdentificationRequest",
            [](ResponseType r) { return H::getProductIdentificationRequest(true, r); }, 101 },
        BuilderCase { "ProductIdentificationStatus",
            [](ResponseType r) { return H::getProductIdentificationStatus("id", r); }, 100 },
        BuilderCase { "UsbGainRequest", [](ResponseType r) { return H::getUsbGainRequest(true, r); }, 106 },
        BuilderCase { "UsbGainSet", [](ResponseType r) { return H::getUsbGainSet(-6.0f, r); }, 114 },
        BuilderCase { "UsbGainStatus", [](ResponseType r) { return H::getUsbGainStatus(-6.0f, r); }, 107 },
        BuilderCase { "QASlotsRequest", [](ResponseType r) { return H::getQASlotsRequest(true, r); }, 108 },
        BuilderCase { "QASlotsSet", [](ResponseType r) { return H::getQASlotsSet(two_slots, r); }, 116 },
        BuilderCase {
            "QASlotsStatus", [](ResponseType r) { return H::getQASlotsStatus(two_slots, r); }, 109 },
        BuilderCase {
            "LineOutGainRequest", [](ResponseType r) { return H::getLineOutGainRequest(true, r); }, 110 },
        BuilderCase { "LineOutGainSet", [](ResponseType r) { return H::getLineOutGainSet(1.5f, r); }, 115 },
        BuilderCase {
            "LineOutGainStatus", [](ResponseType r) { return H::getLineOutGainStatus(1.5f, r); }, 111 },
        BuilderCase {
            "CurrentPresetRequest", [](ResponseType r) { return H::getCurrentPresetRequest(true, r); }, 104 },
        BuilderCase { "RetrievePreset", [](ResponseType r) { return H::getRetrievePreset(60, r); }, 105 },
        BuilderCase { "ModalStatusMessage",
            [](ResponseType r) { return H::getModalStatusMessage(BACKUP_BEGIN, ::ModalState::OK, r); }, 113 },
        BuilderCase { "LoopbackTest", [](ResponseType r) { return H::getLoopbackTest("ping", r); }, 30 },
        BuilderCase { "UnsupportedMessageStatus",
            [](ResponseType r) { return H::getUnsupportedMessageStatus(FACTORY_RESTORE_IN_PROGRESS, r); },
            200 },
        BuilderCase {
            "ClearPreset", [](ResponseType r) { return H::getClearPresetMessage(2, true, r); }, 51 },
        BuilderCase { "Heartbeat", [](ResponseType r) { return H::getHeartbeatMessage(r); }, 201 },
        BuilderCase {
            "SaveCurrentPreset", [](ResponseType r) { return H::getSaveCurrentPresetMessage(true, r); }, 53 },
        BuilderCase { "SaveCurrentPresetTo",
            [](ResponseType r) { return H::getSaveCurrentPresetToMessage(5, "LEAD    ONE     ", r); }, 54 },
        BuilderCase {
            "SavePresetAs", [](ResponseType r) { return H::getSavePresetAsMessage(5, false, "{}", r); }, 55 },
        BuilderCase { "RenamePresetAt",
            [](ResponseType r) { return H::getRenamePresetAtMessage(5, "LEAD    ONE     ", r); }, 57 },
        BuilderCase {
            "AuditionPreset", [](ResponseType r) { return H::getAuditionPresetMessage("{}", r); }, 58 },
        BuilderCase { "ExitAuditionPreset",
            [](ResponseType r) { return H::getExitAuditionPresetMessage(true, r); }, 60 },
        BuilderCase { "AuditionStateRequest",
            [](ResponseType r) { return H::getAuditionStateRequestMessage(true, r); }, 62 },
        BuilderCase {
            "CurrentPresetSet", [](ResponseType r) { return H::getCurrentPresetSet("{}", r); }, 45 },
        BuilderCase { "ConnectionStatusRequest",
            [](ResponseType r) { return H::getConnectionStatusRequest(true, r); }, 202 },
        BuilderCase { "ShiftPreset", [](ResponseType r) { return H::getShiftPresetMessage(1, 9, r); }, 41 },
        BuilderCase { "SwapPreset", [](ResponseType r) { return H::getSwapPresetMessage(1, 9, r); }, 43 },
        BuilderCase { "IndexEncoder", [](ResponseType r) { return H::getIndexEncoderMessage(true, r); }, 4 },
        BuilderCase { "IndexButton",
            [](ResponseType r) { return H::getIndexButtonMessage(H::Tuner, IndexButton::BUTTON_DOWN, r); },
            3 },
        BuilderCase { "ActiveDisplay", [](ResponseType r) { return H::getActiveDisplayMessage(r); }, 5 },
        BuilderCase { "ProcessorUtilizationRequest",
            [](ResponseType r) { return H::getProcessorUtilizationRequestMessage(r); }, 6 }),
    [](const auto& tested) { return tested.param.name; });

TEST(BuilderBytes, HeartbeatIsTheSevenByteEnvelope)
{
    // The explicit length 7 is needed because the second byte is zero: built from the pointer
    // alone, the string would end after one byte.
    EXPECT_EQ(bytesOf(*H::getHeartbeatMessage(UNSOLICITED)), std::string("\x08\x00\xCA\x0C\x02\x08\x01", 7));
}

TEST(BuilderBytes, MembersCarryTheirValuesUnchanged)
{
    // The flag selects the direction: false gives -1 tick and true gives +1, while the index stays
    // 0.
    EXPECT_EQ(H::getIndexEncoderMessage(false, UNSOLICITED)->indexencoder().ticks(), -1);
    EXPECT_EQ(H::getIndexEncoderMessage(false, UNSOLICITED)->indexencoder().index(), 0);
    EXPECT_EQ(H::getIndexEncoderMessage(true, UNSOLICITED)->indexencoder().ticks(), 1);

    // Two slots take four bytes because each value carries its own tag, so the field is not
    // packed; the order 2, 5 is kept.
    EXPECT_EQ(
        bytesOf(H::getQASlotsSet(two_slots, UNSOLICITED)->qaslotsset()), std::string("\x08\x02\x08\x05", 4));
    // An empty list still gives a valid envelope, just with no slots in it.
    EXPECT_EQ(H::getQASlotsSet({}, UNSOLICITED)->qaslotsset().slots_size(), 0);
    // The length is spelled out because the last byte is zero and would otherwise be taken for the
    // terminator.
    EXPECT_EQ(bytesOf(H::getActiveDisplayMessage(UNSOLICITED)->activedisplay()), std::string("\x0A\x00", 2));
    // The timestamp is left unset rather than sent as zero, which only the presence check can tell
    // apart.
    EXPECT_FALSE(H::getIndexButtonMessage(H::Save, IndexButton::BUTTON_UP, UNSOLICITED)
                     ->indexbutton()
                     .has_timestamp_ms());
    EXPECT_EQ(H::getRetrievePreset(0, UNSOLICITED)->retrievepreset().slot(), 0) << "no slot conversion here";
}

TEST(BuilderBytes, ParameterValueTypePicksTheOneofMember)
{
    // The type of the third argument alone decides which oneof member is set; the cases below go
    // through string, literal, float, int and bool.
    const auto text = H::getSetDspUnitParameter("n", "p", std::string("Hall"), UNSOLICITED);
    EXPECT_EQ(text->setdspunitparameter().type_case(), SetDspUnitParameter::kStringParameter);
    EXPECT_EQ(text->setdspunitparameter().stringparameter(), "Hall");

    // A string literal must stay a string, not decay to bool.
    const auto literal = H::getSetDspUnitParameter("n", "p", "Room", UNSOLICITED);
    // Converting a char pointer to bool is a built-in conversion, which overload resolution
    // prefers to the user-defined one to std::string. Without special handling of literals, "Room"
    // would be sent as true.
    EXPECT_EQ(literal->setdspunitparameter().type_case(), SetDspUnitParameter::kStringParameter);

    EXPECT_EQ(H::getSetDspUnitParameter("n", "p", 0.25f, UNSOLICITED)->setdspunitparameter().type_case(),
        SetDspUnitParameter::kFloatParameter);
    // Reading the value also checks the member, since the getter returns 0 when another oneof
    // member is set.
    EXPECT_EQ(
        H::getSetDspUnitParameter("n", "p", -3, UNSOLICITED)->setdspunitparameter().sint32parameter(), -3);
    EXPECT_EQ(H::getSetDspUnitParameter("n", "p", true, UNSOLICITED)->setdspunitparameter().type_case(),
        SetDspUnitParameter::kBoolParameter);
}

} // namespace
} // namespace qoru
