// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LogEscape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string logged;
};

class LogEscape : public testing::TestWithParam<EscapeCase> { };

TEST_P(LogEscape, KeepsPrintableAsciiAndSpellsOutEveryOtherByte)
{
    EXPECT_EQ(qoru::log_escape(GetParam().text), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogEscape,
    testing::Values(EscapeCase { "Plain", "2.1.12 Brantor {}", "2.1.12 Brantor {}" },
        EscapeCase { "Empty", "", "" },
        EscapeCase { "LineBreaksAndTab", "2.1\r\nFAKE error\tline", "2.1\\r\\nFAKE error\\tline" },
        EscapeCase { "TerminalEscape", "\x1b[2J", "\\x1b[2J" },
        EscapeCase { "NulAndDel", std::string("a\0b\x7f", 4), "a\\x00b\\x7f" },
        EscapeCase { "EightBitBytes", "caf\xc3\xa9 \x9b", "caf\\xc3\\xa9 \\x9b" },
        // A backslash of the text is doubled, so an escape in the log is never the text's own.
        EscapeCase { "Backslash", "\\x41\\", "\\\\x41\\\\" }),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
