// SPDX-License-Identifier: GPL-3.0-or-later
#include "cloud/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace qoru::connect {
namespace {

// Checks the stream-based Base64 functions through two string helpers that wrap them. Known pairs
// are run in both directions, then come long input, a stream that is already partly read, missing
// padding, and text that must be refused. A refusal is an exception, which decode() turns into an
// optional text so that tests can compare it with this one message.
const std::string not_base64 = "attempt to decode a value not in base64 char set";

std::string encode(const std::string& bytes)
{
    std::istringstream input(bytes);
    std::ostringstream output;
    base64_encode(input, output);
    return output.str();
}

// The decoded bytes, or the failure's text.
std::string decode(const std::string& text, std::optional<std::string>* failure = nullptr)
{
    std::istringstream input(text);
    std::ostringstream output;
    try {
        base64_decode(input, output);
    } catch (const std::exception& error) {
        // Left untouched on success, so a caller that starts with an empty optional can tell the
        // two outcomes apart.
        if (failure) {
            *failure = error.what();
        }
    }
    // Also reached after a failure, and then returns whatever was written before it.
    return output.str();
}

struct CodecCase {
    const char* name;
    std::string bytes;
    std::string text;
};

class Base64Codec : public ::testing::TestWithParam<CodecCase> { };

TEST_P(Base64Codec, EncodesAndDecodesBothWays)
{
    EXPECT_EQ(encode(GetParam().bytes), GetParam().text);
    std::optional<std::string> failure;
    EXPECT_EQ(decode(GetParam().text, &failure), GetParam().bytes);
    EXPECT_EQ(failure, std::nullopt);
}

// One byte fills two characters and two pads: "M" is 01001101, split into 010011 and 010000, or
// "TQ". The last case needs its explicit length because the string contains a zero byte, and its
// text uses both "/" and "+".
INSTANTIATE_TEST_SUITE_P(Padding, Base64Codec,
    ::testing::Values(CodecCase { "Empty", "", "" }, CodecCase { "OneByte", "M", "TQ==" },
        CodecCase { "TwoBytes", "Ma", "TWE=" }, CodecCase { "ThreeBytes", "Man", "TWFu" },
        CodecCase { "FourBytes", "Many", "TWFueQ==" },
        CodecCase { "AllBitsAndZeros", std::string("\xff\xfe\x00\xfb\xef", 5), "//4A++8=" }),
    [](const auto& named) { return std::string(named.param.name); });

TEST(Base64, LongInputHasNoLineBreaks)
{
    const std::string text = encode(std::string(1000, '\x5a'));
    // 1000 bytes are 333 full groups and one byte more, so 334 groups of four characters: 1336.
    EXPECT_EQ(text.size(), 1336u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(decode(text), std::string(1000, '\x5a'));
}

TEST(Base64, EncodesFromTheStreamsPosition)
{
    std::istringstream input("skipMan");
    // Skips "skip"; the encoder must go on from there and not rewind.
    input.seekg(4);
    std::ostringstream output;
    base64_encode(input, output);
    EXPECT_EQ(output.str(), "TWFu");
}

TEST(Base64, UnpaddedTailsDecodeToTheirWholeBytes)
{
    // Six characters hold 36 bits, which is four bytes and four spare bits. Seven hold 42, which
    // is five bytes and two spare.
    EXPECT_EQ(decode("TWFueQ"), "Many");
    EXPECT_EQ(decode("TWFueSA"), "Many ");
}

struct RefusedCase {
    const char* name;
    std::string text;
};

class Base64Refused : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(Base64Refused, FailsWithTheCharsetText)
{
    std::optional<std::string> failure;
    decode(GetParam().text, &failure);
    EXPECT_EQ(failure, not_base64);
}

// A single character left over has only six bits, too few for a byte, hence the two length cases.
// "HighByte" is outside ASCII and negative where char is signed.
INSTANTIATE_TEST_SUITE_P(Texts, Base64Refused,
    ::testing::Values(RefusedCase { "OneCharacter", "T" }, RefusedCase { "FourKPlusOne", "TWFuT" },
        RefusedCase { "LineBreak", "TWFu\nTWFu" }, RefusedCase { "Space", "TW Fu" },
        RefusedCase { "HighByte", "TWF\xc3" }, RefusedCase { "UrlAlphabet", "-_-_" }),
    [](const auto& named) { return std::string(named.param.name); });

TEST(Base64, PadsNeverDropMoreThanWasDecoded)
{
    // Only pad characters: every decoded byte is zero and the pads may drop them all, never more.
    for (const std::string text : { "==", "===", "====" }) {
        std::optional<std::string> failure;
        const std::string bytes = decode(text, &failure);
        EXPECT_EQ(failure, std::nullopt) << text;
        // The limit is the whole bytes that the characters can hold: 1 for "==", 2 for "===" and 3
        // for "====".
        EXPECT_LE(bytes.size(), text.size() * 6 / 8) << text;
        EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos) << text;
    }
    // An "=" inside the text is zero bits, not a pad.
    EXPECT_EQ(decode("TQ==TWFu"), std::string("M\0\0Man", 6));
}

} // namespace
} // namespace qoru::connect
