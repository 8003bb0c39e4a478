// SPDX-License-Identifier: GPL-3.0-or-later
// The proto2 rules the peers rely on: field order, oneof replacement and merging, unknown fields,
// packed and unpacked repeated fields, and refusing to send a message with a missing required field.
#include "ProtoTestSupport.h"
#include "TalsenMessageVX.pb.h"

#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

using google::protobuf::Message;
using google::protobuf::UnknownField;
using qoru::test::bytesFromHex;
using qoru::test::hexFromBytes;
using qoru::test::wireHex;

// Exercises the proto2 behaviour of the generated messages beyond plain encoding. A table of
// rewrite cases parses bytes into a message of the row's type and compares what that message
// writes back, which shows how fields are reordered, merged, replaced or kept as unknown. The
// single tests look at the state behind those bytes: the oneof case, unknown field set, ownership
// of members and missing required fields. Where a message is meant to be incomplete, the tests use
// the partial parse and serialise calls, since the ordinary parse would reject it.
template <typename Kind> const Message& prototype()
{
    return Kind::default_instance();
}

// Input that parses, and the bytes the parsed message writes back.
struct RewriteCase {
    const char* name;
    // A function rather than a message, so the generated default instance is first asked for in
    // the test body and not while this table is initialised.
    const Message& (*kind)();
    const char* input;
    // Compared as text, so it must be in the exact form hexFromBytes gives: upper case, single
    // blanks.
    const char* written;
};

void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.name;
}

// For example, 0A 02 03 07 is a packed run of two slots and comes back as 08 03 08 07, one tag per
// entry. In the merge row, each half lacks one required id; it parses because the check runs on
// the finished message, and the lengths 2 and 4 join into 6. In the wrong-type row, 18 is field 3
// as a varint where the float's tag is 1D, so the bytes are kept without setting the value.
const RewriteCase rewriteCases[] = {
    { "BypassPackedReadsAsUnpacked", &prototype<CurrentLoadedPresetIndexBypassStatus>,
        "08 03 12 04 01 00 00 01", "08 03 10 01 10 00 10 00 10 01" },
    { "SlotsPackedReadsAsUnpacked", &prototype<QASlotsStatus>, "0A 02 03 07", "08 03 08 07" },
    { "SlotsRunsOfBothFormsAppendInOrder", &prototype<QASlotsSet>, "08 03 0A 02 07 09 08 0B",
        "08 03 08 07 08 09 08 0B" },
    { "FieldsWrittenInNumberOrder", &prototype<ShiftPreset>, "10 05 08 02", "08 02 10 05" },
    { "LaterValueMemberReplacesEarlier", &prototype<SetDspUnitParameterStatus>,
        "0A 00 12 00 1D 00 00 F0 42 30 01", "0A 00 12 00 30 01" },
    { "AnyNonZeroBoolIsTrue", &prototype<SetDspUnitParameterStatus>, "0A 00 12 00 30 02",
        "0A 00 12 00 30 01" },
    { "ValueWithWrongWireTypeKeptAsUnknown", &prototype<DspUnitParameterStatus>, "0A 00 12 00 18 05",
        "0A 00 12 00 18 05" },
    { "LaterEnvelopeMemberReplacesEarlier", &prototype<TalsenMessageVX>,
        "08 00 CA 0C 02 08 01 CA 06 02 08 07", "08 00 CA 06 02 08 07" },
    { "SameEnvelopeMemberTwiceMerges", &prototype<TalsenMessageVX>,
        "08 00 92 02 02 0A 00 92 02 04 12 00 30 01", "08 00 92 02 06 0A 00 12 00 30 01" },
    { "UnknownFieldWrittenAfterMember", &prototype<TalsenMessageVX>, "08 00 D0 0F 07 CA 0C 02 08 01",
        "08 00 CA 0C 02 08 01 D0 0F 07" },
    { "UnknownFieldsInsideMemberKeepReadOrder", &prototype<TalsenMessageVX>,
        "08 00 CA 0C 08 D8 0F 01 08 01 D0 0F 02", "08 00 CA 0C 08 08 01 D8 0F 01 D0 0F 02" },
};

class Rewrite : public testing::TestWithParam<RewriteCase> { };

TEST_P(Rewrite, ParsesAndWritesTheCanonicalForm)
{
    // The default instance is shared and constant, so it only serves to create a fresh message of
    // its type.
    std::unique_ptr<Message> message(GetParam().kind().New());
    ASSERT_TRUE(message->ParseFromString(bytesFromHex(GetParam().input)));
    EXPECT_EQ(hexFromBytes(message->SerializeAsString()), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Wire, Rewrite, testing::ValuesIn(rewriteCases), qoru::test::CaseName());

TEST(WireRules, AbsentMemberReadsAsCaseZero)
{
    TalsenMessageVX envelope;
    ASSERT_TRUE(envelope.ParseFromString(bytesFromHex("08 02")));
    EXPECT_EQ(envelope.responsetype(), IS_LAST_ACK);
    EXPECT_EQ(envelope.type_case(), TalsenMessageVX::TYPE_NOT_SET);
    EXPECT_FALSE(envelope.has_heartbeat());

    // A float value sent with the varint wire type is not a float member: the status has no value.
    DspUnitParameterStatus status;
    ASSERT_TRUE(status.ParseFromString(bytesFromHex("0A 00 12 00 18 05")));
    EXPECT_EQ(status.type_case(), DspUnitParameterStatus::TYPE_NOT_SET);
    EXPECT_FALSE(status.has_floatparameter());
    EXPECT_EQ(status.GetReflection()->GetUnknownFields(status).field_count(), 1);
}

TEST(WireRules, UndeclaredEnumValueIsSetAsideUnderItsNumber)
{
    ModalStatusMessage modal;
    // The undeclared value 12 leaves the required context unset, so an ordinary ParseFromString
    // would fail here.
    ASSERT_TRUE(modal.ParsePartialFromString(bytesFromHex("08 0C 10 00")));
    EXPECT_FALSE(modal.has_context());
    EXPECT_TRUE(modal.has_state());
    EXPECT_FALSE(modal.IsInitialized());

    const auto& unknown = modal.GetReflection()->GetUnknownFields(modal);
    ASSERT_EQ(unknown.field_count(), 1);
    EXPECT_EQ(unknown.field(0).number(), 1);
    ASSERT_EQ(unknown.field(0).type(), UnknownField::TYPE_VARINT);
    EXPECT_EQ(unknown.field(0).varint(), 12u);
    // Known fields are written first, so the set-aside context moves behind the state.
    EXPECT_EQ(wireHex(modal), "10 00 08 0C");
}

TEST(WireRules, SettingAnotherMemberDestroysThePresentOne)
{
    TalsenMessageVX envelope;
    envelope.mutable_heartbeat()->set_dummyfield(true);
    // The envelope takes ownership of the new object and destroys the heartbeat; pointers to the
    // old member are invalid afterwards.
    envelope.set_allocated_usbgainset(new UsbGainSet);
    EXPECT_FALSE(envelope.has_heartbeat());
    EXPECT_EQ(envelope.type_case(), TalsenMessageVX::kUsbGainSet);

    // Release hands ownership back to the caller and leaves no member selected, hence the
    // unique_ptr.
    std::unique_ptr<UsbGainSet> released(envelope.release_usbgainset());
    EXPECT_NE(released, nullptr);
    EXPECT_EQ(envelope.type_case(), TalsenMessageVX::TYPE_NOT_SET);

    envelope.mutable_heartbeat();
    // Passing null selects nothing, yet it still clears the member that was present.
    envelope.set_allocated_loadpreset(nullptr);
    EXPECT_EQ(envelope.type_case(), TalsenMessageVX::TYPE_NOT_SET);

    SetDspUnitParameter parameter;
    parameter.set_stringparameter("on");
    parameter.set_boolparameter(true);
    EXPECT_FALSE(parameter.has_stringparameter());
    EXPECT_EQ(parameter.type_case(), SetDspUnitParameter::kBoolParameter);
    parameter.clear_type();
    EXPECT_EQ(parameter.type_case(), SetDspUnitParameter::TYPE_NOT_SET);
}

TEST(WireRules, UnknownFieldsFollowMergeFromAndClear)
{
    TalsenMessageVX source;
    // D0 0F 07 is field 250 (250 × 8 = 2000) with the value 7, which the schema does not declare.
    ASSERT_TRUE(source.ParseFromString(bytesFromHex("08 02 D0 0F 07 CA 06 02 08 09")));

    TalsenMessageVX target;
    target.set_responsetype(UNSOLICITED);
    target.mutable_heartbeat()->set_dummyfield(true);
    // The source's response type 2 overwrites 0, its member replaces the heartbeat, and its
    // unknown field is carried along and written last.
    target.MergeFrom(source);
    EXPECT_EQ(target.type_case(), TalsenMessageVX::kRetrievePreset);
    EXPECT_EQ(wireHex(target), "08 02 CA 06 02 08 09 D0 0F 07");

    target.Clear();
    EXPECT_EQ(target.ByteSizeLong(), 0u);
    EXPECT_EQ(target.GetReflection()->GetUnknownFields(target).field_count(), 0);
}

// Writing skips the required-field check, so a sender that did not ask IsInitialized() first would
// put bytes on the wire that the peer drops. This is why the link checks before it serialises.
TEST(WireRules, IncompleteMessageIsOnlyVisibleThroughIsInitialized)
{
    TalsenMessageVX envelope;
    EXPECT_EQ(envelope.ByteSizeLong(), 0u);
    EXPECT_FALSE(envelope.IsInitialized());

    envelope.set_responsetype(UNSOLICITED);
    envelope.mutable_replacenode()->set_nodeidtoreplace("mod");
    EXPECT_FALSE(envelope.IsInitialized());
    // The text is the path from the envelope down to the missing field.
    EXPECT_EQ(envelope.InitializationErrorString(), "replaceNode.talsenIdToReplaceWith");

    const std::string written = envelope.SerializePartialAsString();
    EXPECT_EQ(hexFromBytes(written), "08 00 BA 02 05 0A 03 6D 6F 64");
    TalsenMessageVX received;
    // The bytes are well formed; the parse fails only because the required unit id is absent.
    EXPECT_FALSE(received.ParseFromString(written));

    envelope.mutable_replacenode()->set_talsenidtoreplacewith("ZELT_Passthru");
    EXPECT_TRUE(envelope.IsInitialized());
}

} // namespace
