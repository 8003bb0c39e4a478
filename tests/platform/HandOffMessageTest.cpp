// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HandOffMessage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace qoru::platform::hand_off {
namespace {

using Arguments = std::vector<std::string>;

// Checks the message that carries an argument list to the running instance: what encode() writes,
// decode() must give back, and damaged messages must be refused with a reason. As the hand-built
// messages show, it is the text "TVH1", a 32-bit count, then a 32-bit length and the bytes of each
// argument.
struct RoundTripCase {
    const char* name;
    Arguments arguments;
};

void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandOffRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(HandOffRoundTrip, GivesBackTheSameArguments)
{
    const auto decoded = decode(encode(GetParam().arguments));
    ASSERT_TRUE(decoded.arguments) << decoded.problem;
    EXPECT_EQ(*decoded.arguments, GetParam().arguments);
}

// The explicit length 3 keeps the zero byte inside "a\0b"; a plain literal would end at it. The
// last case has exactly the greatest allowed number of arguments.
INSTANTIATE_TEST_SUITE_P(Message, HandOffRoundTrip,
    ::testing::Values(RoundTripCase { "None", {} },
        RoundTripCase { "RedirectUrl", { "talsenvael://loggedin?code=abc&state=def" } },
        RoundTripCase { "EmptyAndBinary", { "", std::string("a\0b", 3), "\xC3\xA9t\xC3\xA9", "\xFF" } },
        RoundTripCase { "AtTheLimits", Arguments(maxArguments, "") }),
    [](const auto& param) { return std::string(param.param.name); });

// Writes the lowest byte first, whatever the machine's own order: 5 becomes 05 00 00 00.
std::string le32(std::uint32_t value)
{
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return out;
}

struct RefusedCase {
    const char* name;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandOffRefused : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(HandOffRefused, SaysWhy)
{
    const auto decoded = decode(GetParam().message);
    EXPECT_FALSE(decoded.arguments);
    EXPECT_FALSE(decoded.problem.empty());
}

// Each message breaks one rule. "MissingArgument" announces two arguments and holds one;
// "TrailingBytes" gives length 1 but has two bytes. "HugeLength" would wrap around if the length
// were added to a position in 32 bits, and so seem to fit.
INSTANTIATE_TEST_SUITE_P(Message, HandOffRefused,
    ::testing::Values(RefusedCase { "Empty", "" }, RefusedCase { "OtherMagic", "TVH2" + le32(0) },
        RefusedCase { "NoCount", "TVH1\x01" },
        RefusedCase { "TooManyArguments", "TVH1" + le32(maxArguments + 1) },
        RefusedCase { "MissingArgument", "TVH1" + le32(2) + le32(1) + "a" },
        RefusedCase { "LengthBeyondTheEnd", "TVH1" + le32(1) + le32(5) + "abc" },
        RefusedCase { "HugeLength", "TVH1" + le32(1) + le32(0xFFFFFFFF) + "abc" },
        RefusedCase { "TrailingBytes", "TVH1" + le32(1) + le32(1) + "ab" },
        RefusedCase { "Oversized", "TVH1" + le32(1) + le32(maxBytes) + std::string(maxBytes, 'x') }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(HandOffEncode, RefusesWhatTheListenerWouldRefuse)
{
    EXPECT_THROW(encode(Arguments(maxArguments + 1, "")), std::length_error);
    // The argument alone fills maxBytes, so the marker, the count and the length take the message
    // over the limit.
    EXPECT_THROW(encode({ std::string(maxBytes, 'x') }), std::length_error);
}

} // namespace
} // namespace qoru::platform::hand_off
