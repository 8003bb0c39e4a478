// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Version.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Components = std::array<std::uint32_t, 4>;

// Feeds text to qoru::Version and checks the components read, the line logged, the text written
// back and the ordering. Reading stops at the first component that fails, and it and those after
// it stay 0: 2.x.4 gives 2.0.0.0. This helper turns a version into an array, so one comparison
// covers all four components.
Components components(const qoru::Version& v)
{
    return { v.major, v.minor, v.patch, v.build };
}

TEST(Version, ParsesLeniently)
{
    const struct {
        const char* text;
        Components expected;
    } cases[] = {
        { "2.1.4", { 2, 1, 4, 0 } },
        { "2.1.4.7", { 2, 1, 4, 7 } },
        { "2", { 2, 0, 0, 0 } },
        { "2-1-4", { 2, 1, 4, 0 } },
        { "2.x.4", { 2, 0, 0, 0 } },
        { " 3 . 4", { 3, 4, 0, 0 } },
        { "1.2.3.4.5", { 1, 2, 3, 4 } },
        { "1.2.3.4junk", { 1, 2, 3, 4 } },
        { "", { 0, 0, 0, 0 } },
        { "v1.2.3", { 0, 0, 0, 0 } },
        { "1.99999999999.3", { 1, 0, 0, 0 } }, // beyond 32 bits: that component fails, not wraps
        { "4294967295.0", { 4294967295u, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(components(qoru::Version(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST(Version, TextWithoutAVersionIsLogged)
{
    // Must exist before the versions are built, since it captures only what is logged during its
    // lifetime.
    const qoru::testing::LogCapture log;
    (void)qoru::Version("v1.2.3");
    (void)qoru::Version("1.2.3");
    const auto lines = log.lines();
    // 1.2.3 parses and adds nothing, so the one line belongs to the first text.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"v1.2.3\""), std::string::npos) << lines[0];
}

// A firmware version text comes from the amplifier: it reaches the log escaped, on a line that names
// where it was written like every other line.
TEST(Version, TextFromOutsideIsLoggedEscapedWithItsSourceFile)
{
    const qoru::testing::LogCapture log;
    // Has to follow the capture, which installs its own logger and pattern; %s adds the source
    // file's name.
    spdlog::default_logger()->set_pattern("%s %l %v");
    (void)qoru::Version("\x1b[2J\r\nerror fake line");
    // In the raw string the backslashes are literal characters, so the escape byte and line break
    // must arrive spelled out, on one line.
    EXPECT_EQ(log.lines(),
        std::vector<std::string> {
            R"(Version.cpp info Version text "\x1b[2J\r\nerror fake line" reads as 0.0.0.0)" });
}

TEST(Version, StringHasFourComponents)
{
    EXPECT_EQ(qoru::Version("2.1.4").string(), "2.1.4.0");
    EXPECT_EQ(qoru::Version().string(), "0.0.0.0");
}

TEST(Version, ComparesComponentsAsNumbers)
{
    const qoru::Version v214("2.1.4");
    EXPECT_LT(v214, qoru::Version("2.1.999"));
    // Compared as text, "10" would sort before "9".
    EXPECT_GT(qoru::Version("2.1.10"), qoru::Version("2.1.9"));
    EXPECT_EQ(v214, qoru::Version("2.1.4.0"));
    EXPECT_LT(qoru::Version("1.9.9.9"), qoru::Version("2"));
    EXPECT_GT(qoru::Version("2.0.0.1"), qoru::Version("2"));
    EXPECT_LE(v214, qoru::Version("2.1.4"));
    EXPECT_GE(v214, qoru::Version("2.1.4"));
    EXPECT_NE(v214, qoru::Version("2.1.5"));
}

} // namespace
