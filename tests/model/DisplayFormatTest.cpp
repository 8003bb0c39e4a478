// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DisplayFormat.h"
#include "../base/LogCapture.h"
#include "ParameterEntries.h"
#include "model/ParameterModelContinuous.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using qoru::vael::model::DisplayFormat;

// Pins down how display formats are judged and applied. A usable format holds exactly one plain
// floating conversion, with literal text and "%%" allowed around it; a length modifier, a "*", a
// positional argument or a second conversion rules it out. Unusable formats are replaced by "%f",
// both when a value is formatted directly and when a parameter definition is read. The later tests
// take the same rule through ParameterModelContinuous and the log, where reading warns and
// formatting does not.
TEST(DisplayFormat, AcceptsOnlyOneFloatingConversion)
{
    const struct {
        const char* format;
        bool usable;
    } cases[] = {
        { "%f", true },
        { "%2.1f", true },
        { "%0.1f", true },
        { "%4.1f", true },
        { "%+.3e", true },
        { "%-8g", true },
        { "%#.0f Hz", true },
        { "100%% at %.0f", true },
        { "%A", true },
        { "", false },
        { "dB", false },
        { "%%", false },
        { "%f%f", false },
        { "%s", false },
        { "%n", false },
        { "%d", false },
        { "%x", false },
        { "%lf", false },
        { "%Lf", false },
        { "%*f", false },
        { "%.*f", false },
        { "%1$f", false },
        { "%", false },
        { "%.1", false },
        { "%f %s", false },
        { "%5", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayFormat::isUsable(c.format), c.usable) << '"' << c.format << '"';
    }
    EXPECT_FALSE(DisplayFormat::isUsable(nullptr));
}

TEST(DisplayFormat, FormatsBoundedAndFallsBack)
{
    EXPECT_EQ(DisplayFormat::format(5.5, "%0.1f"), "5.5");
    EXPECT_EQ(DisplayFormat::format(0.5, "%s"), "0.500000");
    EXPECT_EQ(DisplayFormat::format(0.5, "%n"), "0.500000");
    EXPECT_EQ(DisplayFormat::format(0.5, ""), "0.500000");
    EXPECT_EQ(DisplayFormat::format(0.5, static_cast<const char*>(nullptr)), "0.500000");
    EXPECT_EQ(DisplayFormat::format(1e300, "%f"), "100000000000000"); // 301 digits, cut
    // The width alone asks for 500 characters, so padding counts towards the limit just as digits
    // do.
    EXPECT_EQ(DisplayFormat::format(1.0, "%500.1f").size(), DisplayFormat::kMaxLength);
    EXPECT_EQ(DisplayFormat::checked("%2.1f", "gain"), "%2.1f");
    EXPECT_EQ(DisplayFormat::checked("%s", "gain"), "%f");
    // The explicit length 5 keeps the null byte and the "%s" behind it in the string. The
    // comparison covers the full length, so handing the five characters back unchanged would fail.
    EXPECT_EQ(DisplayFormat::checked(std::string("%f\0%s", 5), "gain"), "%f");
}

TEST(DisplayFormat, DefinitionFormatsAreCheckedWhenRead)
{
    const nlohmann::json entry = qoru::vael::model::testing::uiParameter("continuous", "gain",
        { { "min", 0 }, { "max", 1 }, { "format", "%s%s%n" },
            { "remap", { { "min", 0 }, { "max", 10 }, { "format", "%d" } } } });
    // The capture has to exist before the parameter is built, because the warnings come from the
    // constructor: one for the outer format and one for the format in "remap".
    const qoru::testing::LogCapture log;
    qoru::vael::model::ParameterModelContinuous p(entry);
    ASSERT_EQ(log.lines().size(), 2u); // one warning per bad format, when read
    EXPECT_NE(log.lines()[0].find("warning Parameter gain"), std::string::npos) << log.lines()[0];
    // 0.5 in the range 0 to 1 maps to 5 in the remap range 0 to 10, and both texts use the "%f"
    // that replaced the bad formats.
    p.value(0.5f);
    EXPECT_EQ(p.format(), "%f");
    EXPECT_EQ(p.valueString(), "0.500000");
    EXPECT_EQ(p.displayValueString(), "5.000000");
    // A format passed in directly gets the same fallback, and the value 2 is printed as it is
    // although the parameter's maximum is 1.
    EXPECT_EQ(p.stringFromValue(2.0f, "%p"), "2.000000");
    EXPECT_EQ(log.lines().size(), 2u); // formatting itself falls back silently
}

// A format from a definition is data: logged escaped, on a line that names its source file.
TEST(DisplayFormat, AnUnusableFormatIsLoggedEscapedWithItsSourceFile)
{
    const qoru::testing::LogCapture log;
    // In this pattern %s is the base name of the source file, which spdlog can fill in only when
    // the logging call passes its source location.
    spdlog::default_logger()->set_pattern("%s %l %v");
    EXPECT_EQ(DisplayFormat::checked("%s\x1b[2J\n", "gain\r"), "%f");
    // In the raw string each backslash is a real character, so the log must hold the escapes as
    // visible text and not the control bytes themselves.
    EXPECT_EQ(log.lines(),
        std::vector<std::string> {
            R"(DisplayFormat.cpp warning Parameter gain\r: display format "%s\x1b[2J\n" is not a single number conversion; using "%f")" });
}

} // namespace
