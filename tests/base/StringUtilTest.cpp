// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/StringUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

namespace str = qoru::string;

// Drives the string helpers with fixed inputs. Text-to-text functions share one table, where each
// row pairs a function with its input and expected result; padding and parsing have tests of their
// own. The parsers return an optional, so refused text is an empty result and not an exception.
struct TransformCase {
    const char* name;
    std::function<std::string(const std::string&)> transform;
    std::string input;
    std::string expected;
};

TEST(StringUtil, Transforms)
{
    // A word starts after a space or tab but not after a hyphen, and a leading digit takes the
    // place of the capital: 12AB gives 12ab. For malformed UTF-8, each rejected byte becomes its
    // own U+FFFD (EF BF BD), so the three bytes ED A0 80 give three replacements.
    const TransformCase cases[] = {
        { "title case", str::to_title_case, "hello WORLD", "Hello World" },
        { "title case keeps hyphenated words whole", str::to_title_case, "fat-room echo", "Fat-room Echo" },
        { "title case capitalises a leading digit", str::to_title_case, "12AB", "12ab" },
        { "title case passes UTF-8 through", str::to_title_case, "caf\xc3\xa9 ROOM", "Caf\xc3\xa9 Room" },
        { "title case after a tab", str::to_title_case, "a\tb", "A\tB" },
        { "upper case", str::to_upper_case, "Plate 2", "PLATE 2" },
        { "upper case leaves UTF-8 alone", str::to_upper_case, "caf\xc3\xa9", "CAF\xc3\xa9" },
        { "strip non-ASCII", str::strip_non_ascii, "Caf\xc3\xa9", "Caf" },
        { "valid UTF-8 stays", str::valid_utf8, "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e",
            "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e" },
        { "stray bytes replaced", str::valid_utf8, "\xff\xfe AB", "\xef\xbf\xbd\xef\xbf\xbd AB" },
        { "cut-short sequence replaced", str::valid_utf8, "A\xe2\x82", "A\xef\xbf\xbd\xef\xbf\xbd" },
        { "overlong form replaced", str::valid_utf8, "\xc0\x80", "\xef\xbf\xbd\xef\xbf\xbd" },
        { "surrogate replaced", str::valid_utf8, "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "beyond U+10FFFF replaced", str::valid_utf8, "\xf4\x90\x80\x80",
            "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "strip both ends", str::strip_whitespace, "\t name \r\n", "name" },
        { "strip leading", str::strip_leading_whitespace, " \v\fname ", "name " },
        { "strip trailing", str::strip_trailing_whitespace, " name \f", " name" },
        { "strip all white", str::strip_whitespace, " \t\n", "" },
        { "inner white space stays", str::strip_whitespace, " a b ", "a b" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.transform(c.input), c.expected) << c.name;
    }
}

TEST(StringUtil, AddTrailingWhitespace)
{
    EXPECT_EQ(str::add_trailing_whitespace("ab", 3), "ab   ");
    EXPECT_EQ(str::add_trailing_whitespace("ab", 0), "ab");
    // A negative count is an error, unlike 0, which returns the text unchanged.
    EXPECT_THROW(str::add_trailing_whitespace("ab", -1), std::length_error);
}

TEST(StringUtil, ParseBool)
{
    EXPECT_EQ(str::parse_bool(" true\n"), true);
    EXPECT_EQ(str::parse_bool("False"), false);
    // The whole trimmed text must be the word: "truely" has letters left over, and the space
    // inside "t rue" is not trimmed.
    for (const char* text : { "1", "yes", "", "truely", "t rue" }) {
        EXPECT_FALSE(str::parse_bool(text).has_value()) << text;
    }
}

TEST(StringUtil, ParseNumbers)
{
    // White space before the number is skipped and whatever follows it is ignored.
    EXPECT_EQ(str::parse_int("42abc"), 42);
    EXPECT_EQ(str::parse_int("  -7"), -7);
    EXPECT_FALSE(str::parse_int("abc").has_value());
    // Too large for a 32-bit int: the result is empty, not clamped or wrapped.
    EXPECT_FALSE(str::parse_int("99999999999").has_value());
    EXPECT_FALSE(str::parse_int("").has_value());

    EXPECT_EQ(str::parse_float(" 1.5dB"), 1.5f);
    EXPECT_EQ(str::parse_float("-60"), -60.0f);
    EXPECT_FALSE(str::parse_float("dB").has_value());
    // Above the largest float, about 3.4e38, so it is refused and does not become infinity.
    EXPECT_FALSE(str::parse_float("1e99").has_value());
}

} // namespace
