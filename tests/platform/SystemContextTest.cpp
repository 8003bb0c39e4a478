// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemContext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qoru::segment::context {
namespace {

// Checks the reported system name and version, and how the pretty name is read out of os-release
// text. The version's wording depends on the machine, so it is only required to be present and the
// same on a second call, while the parser gets fixed texts with exact results.
TEST(SystemContext, NameIsLinuxAndVersionIsStableAndPresent)
{
    EXPECT_EQ(os_name(), "Linux");
    const auto version = os_version();
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(os_version(), version);
}

struct OsReleaseCase {
    const char* name;
    const char* text;
    const char* expected;
};

void PrintTo(const OsReleaseCase& c, std::ostream* out)
{
    *out << c.name;
}

class PrettyName : public ::testing::TestWithParam<OsReleaseCase> { };

TEST_P(PrettyName, IsReadLikeAShellAssignment)
{
    EXPECT_EQ(pretty_name_from_os_release(GetParam().text), GetParam().expected);
}

// Quoting decides what a backslash does: within double quotes \$5 becomes $5, within single quotes
// It\s stays as it is. A missing key gives an empty string, and so does one that is commented out
// or merely ends in the same letters.
INSTANTIATE_TEST_SUITE_P(OsRelease, PrettyName,
    ::testing::Values(
        OsReleaseCase { "DoubleQuoted", "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
            "Debian GNU/Linux 12 (bookworm)" },
        OsReleaseCase { "Unquoted", "PRETTY_NAME=Arch\n", "Arch" },
        OsReleaseCase { "SingleQuotedIsLiteral", "PRETTY_NAME='It\\s'\n", "It\\s" },
        OsReleaseCase { "BackslashEscapes", "PRETTY_NAME=\"Say \\\"hi\\\" \\$5\"", "Say \"hi\" $5" },
        OsReleaseCase { "CrLfAndTrailingBlanks", "PRETTY_NAME=\"Fedora 39\"  \r\n", "Fedora 39" },
        OsReleaseCase { "OtherKeysOnly", "NAME=Debian\nVERSION_ID=12\n#PRETTY_NAME=x\n", "" },
        OsReleaseCase { "SimilarKeyIsNotIt", "XPRETTY_NAME=nope\n", "" },
        OsReleaseCase { "LastAssignmentWins", "PRETTY_NAME=one\nPRETTY_NAME=two\n", "two" },
        OsReleaseCase { "Empty", "", "" }),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace qoru::segment::context
