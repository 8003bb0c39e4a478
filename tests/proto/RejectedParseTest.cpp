// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs the receiving side must refuse as a whole: the parse fails, nothing crashes.
#include "ProtoTestSupport.h"
#include "TalsenMessageVX.pb.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct RejectedCase {
    const char* name;
    const char* hex;
};

void PrintTo(const RejectedCase& c, std::ostream* os)
{
    *os << c.name << " [" << c.hex << "]";
}

const RejectedCase rejectedCases[] = {
    // The envelope's own required enum.
    { "EmptyInput", "" },
    { "ResponseTypeMissing", "CA 0C 02 08 01" },
    { "ResponseTypeUndeclared", "08 03 CA 0C 02 08 01" },
    { "ResponseTypeNegative", "08 FF FF FF FF FF FF FF FF FF 01 CA 0C 02 08 01" },

    // A member without one of its required fields, although responseType is present.
    { "ReplaceNodeWithoutUnit", "08 00 BA 02 05 0A 03 6D 6F 64" },
    { "ParameterWithoutParameterId", "08 00 92 02 04 0A 00 30 01" },
    { "CurrentPresetWithoutDirtyFlag", "08 00 82 02 06 0A 02 7B 7D 10 0C" },
    { "FirmwareVersionEmptyBody", "08 00 BA 06 00" },
    { "LoopbackEmptyBody", "08 00 F2 01 00" },
    { "HeartbeatEmptyBody", "08 00 CA 0C 00" },

    // A required enum whose value is not declared stays unset.
    { "ModalContext12", "08 00 8A 07 04 08 0C 10 00" },
    { "ModalState2", "08 00 8A 07 04 08 00 10 02" },
    { "UnsupportedStatus6", "08 00 C2 0C 02 08 06" },
    { "ButtonEvent4", "08 00 1A 04 08 02 10 04" },
    { "ButtonEventNegative", "08 00 1A 0D 08 02 10 FF FF FF FF FF FF FF FF FF 01" },
    { "FootswitchMode4", "08 00 72 02 08 04" },

    // Malformed bytes.
    { "TruncatedVarint", "08 80" },
    { "TruncatedTag", "08 00 CA" },
    { "MemberLengthBeyondInput", "08 00 CA 0C 05 08 01" },
    { "StringLengthBeyondMember", "08 00 BA 06 03 0A 05 31" },
    { "TruncatedFloat", "08 00 92 07 03 0D 00 00" },
    { "EndGroupWithoutStart", "08 00 0C" },
    { "UnterminatedGroup", "08 00 D3 0F 08 01" },
};

class RejectedParse : public testing::TestWithParam<RejectedCase> { };

TEST_P(RejectedParse, FailsAsAWhole)
{
    const std::string input = qoru::test::bytesFromHex(GetParam().hex);
    TalsenMessageVX envelope;
    EXPECT_FALSE(envelope.ParseFromArray(input.data(), static_cast<int>(input.size())));
}

INSTANTIATE_TEST_SUITE_P(Wire, RejectedParse, testing::ValuesIn(rejectedCases), qoru::test::CaseName());

} // namespace
