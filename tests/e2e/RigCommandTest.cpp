// SPDX-License-Identifier: GPL-3.0-or-later
// The rig's control lines: what each valid line asks for, and a clear refusal for every malformed one.
#include "rig/RigCommand.h"

#include <gtest/gtest.h>

namespace qoru::sim {
namespace {

// One row of the table that ParseAsExpected runs. A filled `command` marks a line that must parse,
// and `error` is then not read. An empty `command` marks a refusal. A refusal row needs its error
// text, because searching for an empty text succeeds at once and would accept any message.
struct LineCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    const char* line;
    /// The command as text (see describe), or empty for a refusal.
    const char* command;
    /// For a refusal: a part of its error text.
    const char* error;
};

// Flattens a parsed command into one text, so that a single comparison covers both its kind and
// its settings. The order of words is fixed here, not by the input: "plug b vx40s paced
// bank=factory" reads back as "plug b vx40s factory paced".
std::string describe(const RigCommand& command)
{
    // The lambda names its return type because std::visit needs the same one for every
    // alternative, and the branches that return a bare literal would deduce a pointer.
    return std::visit(
        [](const auto& c) -> std::string {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, RigCommand::Plug>) {
                const PlugRequest& s = c.request;
                // Only a factory bank is written out, so "bank=empty" and no bank at all give the
                // same text.
                return "plug " + s.id + (s.model ? " " + std::string(model_key(*s.model)) : "")
                    + (s.firmwareVersion ? " fw=" + *s.firmwareVersion : "")
                    + (s.bank == PresetFill::Factory ? " factory" : "") + (s.paced ? " paced" : "")
                    + (s.updateMode ? " update" : "");
            } else if constexpr (std::is_same_v<C, RigCommand::Unplug>) {
                return "unplug " + c.id;
            } else if constexpr (std::is_same_v<C, RigCommand::Silent>) {
                return "silent " + c.id + (c.on ? " on" : " off");
            } else if constexpr (std::is_same_v<C, RigCommand::State>) {
                return "state " + c.id + (c.slot ? " " + std::to_string(*c.slot) : "");
            } else if constexpr (std::is_same_v<C, RigCommand::Cloud>) {
                return "cloud";
            } else {
                // Any kind without a branch of its own ends here and would read as "list", so a
                // new kind needs its branch above.
                return "list";
            }
        },
        command.command);
}

class RigCommandLines : public ::testing::TestWithParam<LineCase> { };

TEST_P(RigCommandLines, ParseAsExpected)
{
    const LineCase& c = GetParam();
    const ParsedCommand parsed = parse_command(c.line);
    if (*c.command != '\0') {
        // Stops the test before the next line would read a command that is not there.
        ASSERT_TRUE(parsed.command) << parsed.error;
        EXPECT_EQ(describe(*parsed.command), c.command);
    } else {
        EXPECT_FALSE(parsed.command) << describe(*parsed.command);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

// The slot rows stand on both sides of the limit: 59 is taken, 60 and -1 are refused, and "1x"
// shows that the whole value must be a number.
INSTANTIATE_TEST_SUITE_P(All, RigCommandLines,
    ::testing::Values(LineCase { "PlugWithEverySetting", "plug amp-1 vx50 fw=1.0.3 bank=factory",
                          "plug amp-1 vx50 fw=1.0.3 factory", "" },
        LineCase { "PlugEmptyBankIsTheDefault", "plug a dravik bank=empty", "plug a dravik", "" },
        LineCase { "PlugUpdateMode", "plug b vx25 update", "plug b vx25 update", "" },
        LineCase { "PlugPaced", "plug b vx40s paced bank=factory", "plug b vx40s factory paced", "" },
        LineCase { "UpdateIsNeverPaced", "plug b vx25 update paced", "", "firmware-update mode" },
        LineCase { "PlugAgainById", "plug a", "plug a", "" },
        LineCase { "BlanksTabsAndCarriageReturn", "  unplug\ta \r", "unplug a", "" },
        LineCase { "SilentOn", "silent a on", "silent a on", "" },
        LineCase { "SilentOff", "silent a off", "silent a off", "" },
        LineCase { "State", "state a", "state a", "" },
        LineCase { "StateWithSlot", "state a slot=59", "state a 59", "" },
        LineCase { "Cloud", "cloud", "cloud", "" }, LineCase { "List", "list", "list", "" },
        LineCase { "Empty", "   ", "", "empty command" },
        LineCase { "UnknownVerb", "reboot a", "", "unknown command reboot" },
        LineCase { "UnknownModel", "plug a vx99", "", "unknown model vx99" },
        LineCase { "UnknownSetting", "plug a vx50 colour=red", "", "unknown plug setting colour=red" },
        LineCase { "BadBank", "plug a vx50 bank=full", "", "unknown plug setting bank=full" },
        LineCase { "EmptyFirmware", "plug a vx50 fw=", "", "unknown plug setting fw=" },
        LineCase { "UpdateWithFirmware", "plug a vx50 update fw=2.0.0", "", "firmware-update mode" },
        LineCase { "BadId", "plug a/b vx50", "", "not an amplifier id" },
        LineCase { "LongId", "unplug aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "", "not an amplifier id" },
        LineCase { "PlugWithoutId", "plug", "", "an amplifier id is needed" },
        LineCase { "UnplugTwoIds", "unplug a b", "", "usage: unplug <id>" },
        LineCase { "SilentMaybe", "silent a maybe", "", "usage: silent" },
        LineCase { "SlotTooHigh", "state a slot=60", "", "slot=60 is not a slot" },
        LineCase { "SlotNegative", "state a slot=-1", "", "slot=-1 is not a slot" },
        LineCase { "SlotNotANumber", "state a slot=1x", "", "slot=1x is not a slot" },
        LineCase { "StateExtraWord", "state a b", "", "usage: state" },
        LineCase { "CloudWithArgument", "cloud now", "", "usage: cloud" }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RigPlugWords, TheCommandLineFormUsesCommas)
{
    std::string error;
    // The doubled comma leaves an empty item, which must not be refused as an unknown setting.
    const auto request = parse_plug_words(split_words("second,vx40s,fw=2.0.1,,bank=factory", ","), error);
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->id, "second");
    // Comparing an optional with a plain value also fails when it is empty, so a setting that was
    // lost shows here too.
    EXPECT_EQ(request->model, AmpModel::BrantorVX40s);
    EXPECT_EQ(request->firmwareVersion, "2.0.1");
    EXPECT_EQ(request->bank, PresetFill::Factory);
    EXPECT_FALSE(request->updateMode);
}

} // namespace
} // namespace qoru::sim
