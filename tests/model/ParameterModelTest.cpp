// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelContinuous.h"
#include "model/ParameterModelDiscrete.h"

#include "ParameterEntries.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using qoru::vael::model::ParameterModel;
using qoru::vael::model::ParameterModelContinuous;
using qoru::vael::model::ParameterModelDiscrete;

// A "uiParameters" entry of the control "gain" with `extra` merged over the required keys.
json entry(const char* controlType, const json& extra)
{
    // The fixed id "gain" is also the key under which the preset tests below read and write the
    // value.
    return qoru::vael::model::testing::uiParameter(controlType, "gain", extra);
}

// One row of the conversion table: the settings of an entry, one action on the parameter built
// from it, and what every reading must then give. The action may set the stored value or the knob
// position, so rows can enter the conversions from either side.
struct ContinuousCase {
    const char* name;
    json extra;
    std::function<void(ParameterModelContinuous&)> set;
    float displayValue;
    // The full label, with the units appended when there are any; displayUnits below is what the
    // units accessor gives on its own.
    const char* displayText;
    double normalized;
    const char* displayUnits;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ContinuousCase& c, std::ostream* os)
{
    *os << c.name;
}

class ContinuousExample : public ::testing::TestWithParam<ContinuousCase> { };

// Each row gets a newly built parameter, so no value carries over between rows. Numbers are
// compared with a tolerance, but the label must match character by character, which pins the
// format, the units and the cut.
TEST_P(ContinuousExample, ConvertsStoredKnobAndDisplay)
{
    const ContinuousCase& c = GetParam();
    ParameterModelContinuous p(entry("continuous", c.extra));
    c.set(p);
    EXPECT_NEAR(p.displayValue(), c.displayValue, 1e-4);
    EXPECT_EQ(p.displayValueString(), c.displayText);
    EXPECT_NEAR(p.normalizedValue(), c.normalized, 1e-5);
    EXPECT_EQ(p.displayUnits(), c.displayUnits);
}

// In the first row knob position 0.5 goes through "t20r" to a share of 0.8, stored as -60 + 0.8 *
// 60 = -12; "t20ri" turns 0.8 back into 0.5, shown as 1 + 0.5 * 9 = 5.5. A remap takes over the
// main units unless it sets its own, and an empty text removes them. Units are appended after
// formatting, so "%" stays a plain character. Labels hold fifteen characters: "123456784.000000"
// loses its last zero, while "12345.000000 Hz" just fits.
INSTANTIATE_TEST_SUITE_P(ParameterModelContinuous, ContinuousExample,
    ::testing::Values(ContinuousCase { "VolumeWithInverseRemapTaper",
                          { { "min", -60 }, { "max", 0 }, { "taper", "t20r" }, { "units", "dB" },
                              { "remap",
                                  { { "min", 1 }, { "max", 10 }, { "taper", "t20ri" }, { "format", "%0.1f" },
                                      { "units", "" } } } },
                          [](ParameterModelContinuous& p) { p.normalizedValue(0.5); }, 5.5f, "5.5", 0.5, "" },
        ContinuousCase { "LinearRemapWithoutFormat",
            { { "min", 0 }, { "max", 1 }, { "taper", "t50" }, { "remap", { { "min", 1 }, { "max", 10 } } } },
            [](ParameterModelContinuous& p) { p.value(0.5f); }, 5.5f, "5.500000", 0.5, "" },
        ContinuousCase { "NoRemapShowsStoredValueAndUnits",
            { { "min", -60 }, { "max", 0 }, { "units", "dB" } },
            [](ParameterModelContinuous& p) { p.value(-12.0f); }, -12.0f, "-12.000000 dB", 0.8, "dB" },
        ContinuousCase { "RemapInheritsUnitsAsLiteralText",
            { { "min", 0 }, { "max", 1 }, { "units", "%" },
                { "remap", { { "min", 0 }, { "max", 100 }, { "format", "%3.1f" } } } },
            [](ParameterModelContinuous& p) { p.value(0.5f); }, 50.0f, "50.0 %", 0.5, "%" },
        ContinuousCase { "TextCutToFifteenCharacters", { { "min", 0 }, { "max", 1e9 } },
            [](ParameterModelContinuous& p) { p.value(123456784.0f); }, 123456784.0f, "123456784.00000",
            0.123456784, "" },
        ContinuousCase { "UnitsCountTowardsTheCut", { { "min", 0 }, { "max", 20000 }, { "units", "Hz" } },
            [](ParameterModelContinuous& p) { p.value(12345.0f); }, 12345.0f, "12345.000000 Hz", 0.61725,
            "Hz" }),
    [](const ::testing::TestParamInfo<ContinuousCase>& c) { return std::string(c.param.name); });

TEST(ParameterModelContinuous, KnobConversionsGoThroughTheTaperAndClamp)
{
    const ParameterModelContinuous volume(
        entry("continuous", { { "min", -60 }, { "max", 0 }, { "taper", "t20r" }, { "units", "dB" } }));
    // The taper turns 0.5 into a share of 0.8 of the range, so the result is -60 + 0.8 * 60 = -12
    // and not the linear middle of -30.
    EXPECT_NEAR(volume.convertNormalizedToValueFloat(0.5), -12.0f, 1e-3);
    EXPECT_EQ(volume.convertNormalizedToValueFloat(0.0), -60.0f);
    EXPECT_EQ(volume.convertNormalizedToValueFloat(2.0), volume.convertNormalizedToValueFloat(1.0));
    EXPECT_EQ(volume.convertNormalizedToValueInt(0.5), -11); // -11.99.. truncated toward zero
    // The converted text carries no units although the entry defines "dB"; units are added only to
    // the display text.
    EXPECT_EQ(volume.convertNormalizedToValueString(0.0), "-60.000000");

    ParameterModelContinuous p(entry("continuous", { { "min", 0 }, { "max", 1 } }));
    // Positions off the travel are limited before they are stored, so 1.5 ends at the maximum and
    // -0.5 at the minimum.
    p.normalizedValue(1.5);
    EXPECT_EQ(p.value(), 1.0f);
    p.normalizedValue(-0.5);
    EXPECT_EQ(p.value(), 0.0f);
}

TEST(ParameterModelContinuous, SettersClampAndIgnoreOtherKinds)
{
    ParameterModelContinuous p(entry("continuous", { { "min", 0 }, { "max", 1 } }));
    p.value(5.0f);
    EXPECT_EQ(p.value(), 1.0f);
    p.value(-1.0f);
    EXPECT_EQ(p.value(), 0.0f);
    p.value(0.25f);
    // The int, bool and text setters have no effect on a continuous parameter. Were they
    // converted, 3 and true would both end at 1.0 here instead of leaving 0.25 in place.
    p.value(3);
    p.value(true);
    p.value("0.75");
    EXPECT_EQ(p.value(), 0.25f);
    // Reading as int truncates, so 0.25 gives 0.
    EXPECT_EQ(p.valueInt(), 0);
    EXPECT_EQ(p.valueString(), "0.250000");
}

TEST(ParameterModelContinuous, DisplayValueSetterInvertsTheDisplay)
{
    ParameterModelContinuous volume(entry("continuous",
        { { "min", -60 }, { "max", 0 }, { "taper", "t20r" },
            { "remap", { { "min", 1 }, { "max", 10 }, { "taper", "t20ri" }, { "format", "%0.1f" } } } }));
    // The display is undone step by step: 5.5 is the share (5.5 - 1) / 9 = 0.5 of the display
    // range, undoing the remap taper gives 0.8, and -60 + 0.8 * 60 is -12. The main taper plays no
    // part in this, as it only links the knob to the stored value.
    volume.displayValue(5.5f);
    EXPECT_NEAR(volume.value(), -12.0f, 1e-3);
    EXPECT_NEAR(volume.displayValue(), 5.5f, 1e-4);
    // 25 lies above the display maximum of 10 and ends exactly on the stored maximum, with no
    // rounding error left over from the tapers.
    volume.displayValue(25.0f);
    EXPECT_EQ(volume.value(), 0.0f);

    ParameterModelContinuous plain(entry("continuous", { { "min", 0 }, { "max", 10 } }));
    // Without a remap the display range is the stored range, so the value passes through
    // unchanged.
    plain.displayValue(4.0f);
    EXPECT_EQ(plain.value(), 4.0f);
}

// A value typed by the user must put the knob where the label then shows that value: through the
// tapers, in the parameter's own range when it has no remap, and never off the knob's travel.
TEST(ParameterModelContinuous, TypedDisplayValuePutsTheKnobWhereTheLabelShowsIt)
{
    struct Case {
        const char* label;
        nlohmann::json settings;
        float typed;
        float shown; // what the label shows once the knob is at the converted position
    };
    // In the first row the position is (-6.5 + 24) / 36, about 0.486. In the tapered row -12 is a
    // share of 0.8, which the inverse of "t20r" puts at 0.5. Values outside the range expect the
    // nearer end: 19 on a scale of 1 to 10 shows 10.
    const std::vector<Case> cases {
        { "no remap, linear", { { "min", -24 }, { "max", 12 } }, -6.5f, -6.5f },
        { "no remap, bottom end", { { "min", -24 }, { "max", 12 } }, -24.0f, -24.0f },
        { "no remap, tapered", { { "min", -60 }, { "max", 0 }, { "taper", "t20r" } }, -12.0f, -12.0f },
        { "remap through both tapers",
            { { "min", -60 }, { "max", 0 }, { "taper", "t20r" },
                { "remap", { { "min", 1 }, { "max", 10 }, { "taper", "t20ri" } } } },
            5.5f, 5.5f },
        { "above the range", { { "min", 0 }, { "max", 10 }, { "remap", { { "min", 1 }, { "max", 10 } } } },
            19.0f, 10.0f },
        { "below the range", { { "min", -24 }, { "max", 12 } }, -40.0f, -24.0f },
    };
    for (const Case& c : cases) {
        ParameterModelContinuous p(entry("continuous", c.settings));
        // The conversion only computes a position; the value changes when that position is passed
        // to normalizedValue() below.
        const double n = p.convertFloatDisplayValueToNormalized(c.typed);
        // The bounds are checked before the position is applied, because normalizedValue() limits
        // its input: a result of 1.9 would still show the right end value and go unnoticed.
        EXPECT_GE(n, 0.0) << c.label;
        EXPECT_LE(n, 1.0) << c.label;
        p.normalizedValue(n);
        EXPECT_NEAR(p.displayValue(), c.shown, 1e-3) << c.label;
    }
}

// Whatever the tapers, a typed value lands on the knob's travel: past an end on that end, and a NaN
// at the start. Each taper code is tried as the remap taper of a knob shown 0 to 10 (under the main
// taper "t20r" of the decibel knobs) and as the main taper of a knob without a remap. The inverse
// of an exponential taper is a logarithm, which has no value for shares far below 0.
TEST(ParameterModelContinuous, TypedValuesOffTheScaleStayOnTheTravelThroughEveryTaper)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Typed {
        const char* label;
        float value;
        double position;
    };
    // Every value lies outside the scale of 0 to 10, so the expected position is an end of the
    // travel whatever the taper does in between. The values of 3e38 are finite but close to the
    // largest float, about 3.4e38, so float arithmetic on them can overflow to infinity.
    const std::vector<Typed> typed {
        { "just below", -1.0f, 0.0 },
        { "far below", -500.0f, 0.0 },
        { "very far below", -3e38f, 0.0 },
        { "minus infinity", -inf, 0.0 },
        { "above", 11.0f, 1.0 },
        { "very far above", 3e38f, 1.0 },
        { "infinity", inf, 1.0 },
        { "not a number", std::numeric_limits<float>::quiet_NaN(), 0.0 },
    };
    std::vector<std::string> codes { "t50" };
    // Eight numbers with eight suffixes make 64 codes, and "t50", which is tried without a suffix,
    // brings the list to 65.
    for (const int nn : { 10, 15, 20, 25, 30, 35, 40, 45 })
        for (const char* suffix : { "", "i", "r", "ri", "s", "si", "rs", "rsi" })
            codes.push_back("t" + std::to_string(nn) + suffix);

    for (const std::string& code : codes) {
        // The stored range is -60 to 0 but the display range is 0 to 10, the same scale as the
        // plain knob below, so one table of typed values serves both.
        const ParameterModelContinuous remapped(entry("continuous",
            { { "min", -60 }, { "max", 0 }, { "taper", "t20r" },
                { "remap", { { "min", 0 }, { "max", 10 }, { "taper", code } } } }));
        const ParameterModelContinuous plain(
            entry("continuous", { { "min", 0 }, { "max", 10 }, { "taper", code } }));
        for (const auto* p : { &remapped, &plain }) {
            for (const Typed& t : typed) {
                const double n = p->convertFloatDisplayValueToNormalized(t.value);
                // A NaN result fails here too, since no comparison with NaN is true.
                EXPECT_NEAR(n, t.position, 1e-6)
                    << code << (p == &remapped ? " as remap taper, " : " as main taper, ") << t.label;
                // The tolerance above would accept a position such as 1.0000001, so the limits are
                // also checked without one.
                EXPECT_GE(n, 0.0);
                EXPECT_LE(n, 1.0);
            }
        }
    }
}

// A NaN is no value: neither the stored value nor a knob position takes one.
TEST(ParameterModelContinuous, NaNIsNeverStored)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    ParameterModelContinuous p(entry("continuous", { { "min", -60 }, { "max", 0 }, { "taper", "t20r" } }));
    p.value(-12.0f);
    // A NaN passed as the value is ignored and the old value stays. An ordinary clamp would not
    // catch it, because a NaN compares neither below the minimum nor above the maximum.
    p.value(nan);
    EXPECT_EQ(p.value(), -12.0f);
    // A NaN position is handled differently from a NaN value: it counts as the start of the
    // travel, so the stored value moves to the minimum instead of staying at -12. The plain
    // conversion below follows the same rule.
    p.normalizedValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(p.value(), -60.0f);
    EXPECT_EQ(p.convertNormalizedToValueFloat(std::numeric_limits<double>::quiet_NaN()), -60.0f);
}

TEST(ParameterModelDiscrete, TypedDisplayValueUsesItsOwnRangeWithoutRemap)
{
    const ParameterModelDiscrete steps(entry("discrete", { { "min", 0 }, { "max", 10 }, { "inc", 1 } }));
    // 5 is halfway through 0 to 10, while 20 is limited to the end of the travel.
    EXPECT_NEAR(steps.convertIntDisplayValueToNormalized(5), 0.5, 1e-6);
    EXPECT_EQ(steps.convertIntDisplayValueToNormalized(20), 1.0);
    const ParameterModelDiscrete remapped(entry("discrete",
        { { "min", 0 }, { "max", 10 }, { "inc", 1 }, { "remap", { { "min", 1 }, { "max", 11 } } } }));
    // With a remap the typed number is read on the display scale: (6 - 1) / (11 - 1) = 0.5. On the
    // stored scale 6 would give 0.6.
    EXPECT_NEAR(remapped.convertIntDisplayValueToNormalized(6), 0.5, 1e-6);
}

TEST(ParameterModelContinuous, MinimizedRemap)
{
    ParameterModelContinuous withMinimized(entry("continuous",
        { { "min", 0 }, { "max", 1 }, { "remap", { { "min", 1 }, { "max", 10 } } },
            { "remapMinimized",
                { { "min", 0 }, { "max", 100 }, { "format", "%.0f" }, { "taper", "t20" } } } }));
    // The minimized display has its own range and taper and does not build on the normal remap,
    // which would show 1 + 0.5 * 9 = 5.5 for this value.
    withMinimized.value(0.5f);
    EXPECT_NEAR(withMinimized.displayValueMinimized(), 20.0f, 1e-3); // t20 at mid-travel
    EXPECT_EQ(withMinimized.displayValueMinimizedString(), "20");
    EXPECT_EQ(withMinimized.minDisplayValueMinimzed(), 0.0f);
    EXPECT_EQ(withMinimized.maxDisplayValueMinimized(), 100.0f);

    ParameterModelContinuous without(entry("continuous", { { "min", -60 }, { "max", 0 } }));
    // Without a "remapMinimized" entry the minimized display shows the stored value itself.
    without.value(-6.0f);
    EXPECT_EQ(without.displayValueMinimized(), -6.0f);
    // No minimized format was defined: the empty format falls back to "%f", never to garbage.
    EXPECT_EQ(without.displayValueMinimizedString(), "-6.000000");
    // The minimized limits are then 0 and 1, not the parameter's own -60 and 0, so they do not
    // enclose the -6 shown above.
    EXPECT_EQ(without.minDisplayValueMinimzed(), 0.0f);
    EXPECT_EQ(without.maxDisplayValueMinimized(), 1.0f);
}

TEST(ParameterModelContinuous, TicksAndDefaults)
{
    const ParameterModelContinuous fresh;
    // The steps count positions, both ends included, and the tick scale is the gap between two of
    // them: 1 / (1001 - 1) = 0.001.
    EXPECT_EQ(fresh.numSteps(), 1001);
    EXPECT_DOUBLE_EQ(fresh.tickScale(), 0.001);
    EXPECT_EQ(fresh.controlId(), "???");
    EXPECT_EQ(fresh.displayType(), "knob");
    EXPECT_TRUE(fresh.visible());
    EXPECT_FALSE(fresh.reserved());

    // A parameter read from an entry without "numTicks" gets 91 positions, and so 90 gaps, not the
    // 1001 of a default-constructed one.
    const ParameterModelContinuous noTicks(entry("continuous", { { "min", 0 }, { "max", 1 } }));
    EXPECT_EQ(noTicks.numSteps(), 91);
    EXPECT_DOUBLE_EQ(noTicks.tickScale(), 1.0 / 90.0);
    const ParameterModelContinuous ticks(
        entry("continuous", { { "min", 0 }, { "max", 1 }, { "numTicks", 49 } }));
    EXPECT_EQ(ticks.numSteps(), 49);
    EXPECT_DOUBLE_EQ(ticks.tickScale(), 1.0 / 48.0);
}

TEST(ParameterModelContinuous, CopiesShareTapersButNotValues)
{
    ParameterModelContinuous original(entry("continuous",
        { { "min", 0 }, { "max", 1 }, { "taper", "t30" }, { "remap", { { "min", 0 }, { "max", 10 } } } }));
    original.value(0.25f);
    ParameterModelContinuous copy(original);
    // The copy has a value of its own, so moving it to 0.75 leaves the original at 0.25, while
    // both give the same tapers below.
    copy.value(0.75f);
    EXPECT_EQ(original.value(), 0.25f);
    EXPECT_EQ(copy.taper(), original.taper());
    EXPECT_EQ(copy.remapTaper(), original.remapTaper());
    // There is no taper for a minimized display that was not defined, so code that uses this
    // accessor must expect null.
    EXPECT_EQ(original.minimizedRemapTaper(), nullptr);
}

TEST(ParameterModelContinuous, ValuesFromPresetData)
{
    ParameterModelContinuous p(entry("continuous", { { "min", 0 }, { "max", 1 } }));
    p.deserializeValue(json { { "gain", 0.5 } });
    EXPECT_EQ(p.value(), 0.5f);
    // Neither a missing key nor an empty object throws or resets anything; the parameter keeps the
    // 0.5 read before.
    p.deserializeValue(json { { "other", 0.1 } });
    p.deserializeValue(json::object());
    EXPECT_EQ(p.value(), 0.5f);
    p.deserializeValue(json { { "gain", true } }); // a boolean reads as 1
    EXPECT_EQ(p.value(), 1.0f);
    p.deserializeValue(json { { "gain", 1e300 } }); // far beyond float: saturates, then clamps
    EXPECT_EQ(p.value(), 1.0f);
    // Text is not parsed as a number, even when it looks like one.
    EXPECT_THROW(p.deserializeValue(json { { "gain", "0.5" } }), json::type_error);

    json out = json::object();
    p.value(0.5f);
    p.serializeValue(out);
    EXPECT_TRUE(out.at("gain").is_number_float());
    // 0.5 has an exact binary form, so going from float to json and back to double can be compared
    // without a tolerance.
    EXPECT_EQ(out.at("gain").get<double>(), 0.5);
}

TEST(ParameterModelDiscrete, ItemsFromRangeAndIncrement)
{
    const struct {
        // The count is the size of the range divided by the increment, rounded down, plus one for
        // the starting item. 0 to 10 by 3 gives 10 / 3 = 3 and so 4 items: 0, 3, 6 and 9. A range
        // written from high to low counts by its size, so 10 to 0 by 1 gives 11.
        int min, max, inc, items;
    } cases[] = { { -2400, 2400, 1, 4801 }, { 0, 10, 2, 6 }, { 0, 10, 3, 4 }, { 10, 0, 1, 11 } };
    for (const auto& c : cases) {
        const ParameterModelDiscrete p(
            entry("discrete", { { "min", c.min }, { "max", c.max }, { "inc", c.inc } }));
        EXPECT_EQ(p.numItems(), c.items) << c.min << ".." << c.max << " by " << c.inc;
        EXPECT_EQ(p.numSteps(), c.items);
    }
    EXPECT_EQ(ParameterModelDiscrete().numItems(), 10);
    // The item count divides by the increment, so an increment of 0 is refused on construction.
    EXPECT_THROW(ParameterModelDiscrete(entry("discrete", { { "min", 0 }, { "max", 10 }, { "inc", 0 } })),
        std::invalid_argument);
}

TEST(ParameterModelDiscrete, KnobTruncatesAndRemapRounds)
{
    ParameterModelDiscrete p(entry("discrete", { { "min", 0 }, { "max", 10 }, { "inc", 1 } }));
    // 0.29 * 10 = 2.9 is truncated to 2, and the position then reads back as 0.2: the knob settles
    // on the step below. List parameters round to the nearest item instead.
    p.normalizedValue(0.29);
    EXPECT_EQ(p.value(), 2);
    EXPECT_DOUBLE_EQ(p.normalizedValue(), 0.2);
    EXPECT_EQ(p.convertNormalizedToValueInt(0.29), 2);
    p.value(0.5f); // a float is not this parameter's kind
    EXPECT_EQ(p.value(), 2);
    p.value(42);
    EXPECT_EQ(p.value(), 10);
    // The text form uses the float format even for whole numbers.
    EXPECT_EQ(p.valueString(), "10.000000");

    // Both objects are built from the same entry, so the different results below come only from
    // the class. The stored 3 is 0.3 of the range, and 0.3 * 15 = 4.5.
    const json remapped = entry("discrete",
        { { "min", 0 }, { "max", 10 }, { "inc", 1 }, { "remap", { { "min", 0 }, { "max", 15 } } } });
    ParameterModelDiscrete discrete(remapped);
    ParameterModel<int> plainTemplate(remapped);
    discrete.value(3);
    plainTemplate.value(3);
    EXPECT_EQ(discrete.displayValue(), 5); // 4.5 rounds away from zero
    EXPECT_EQ(plainTemplate.displayValue(), 4); // the template truncates
    EXPECT_EQ(discrete.displayValueInt(), 5);
    // The label shows the rounded 5, not 4.500000, so the rounding comes before the formatting.
    EXPECT_EQ(discrete.displayValueString(), "5.000000");
}

TEST(ParameterModelDiscrete, ValuesFromPresetData)
{
    ParameterModelDiscrete p(entry("discrete", { { "min", -2400 }, { "max", 2400 }, { "inc", 1 } }));
    p.deserializeValue(json { { "gain", 12.9 } }); // a float is truncated
    EXPECT_EQ(p.value(), 12);
    p.deserializeValue(json { { "gain", 1e300 } }); // beyond int: saturates and clamps, no overflow
    EXPECT_EQ(p.value(), 2400);
    // An integer below the int range saturates as well. Keeping only its low 32 bits would give 1,
    // which is inside the range and would be stored as if it were a real value.
    p.deserializeValue(json { { "gain", -9223372036854775807LL } });
    EXPECT_EQ(p.value(), -2400);
    json out;
    p.serializeValue(out);
    // The value is written as a json integer, where a continuous parameter writes a float.
    EXPECT_TRUE(out.at("gain").is_number_integer());
    EXPECT_EQ(out.at("gain").get<int>(), -2400);
}

TEST(ParameterModel, DefinitionErrorsComeFromTheJsonLibrary)
{
    // The flag picks the expected exception: type_error when a value has the wrong kind,
    // out_of_range when a required key is missing. An array as the whole entry counts as a wrong
    // kind, because it cannot be looked up by key.
    const struct {
        const char* name;
        json entry;
        bool typeError;
    } cases[] = {
        { "missing min", entry("continuous", { { "max", 1 } }), false },
        { "missing controlId",
            [] {
                // entry() fills in the required keys itself, so the id can only be left out by
                // erasing it afterwards.
                json e = entry("continuous", { { "min", 0 }, { "max", 1 } });
                e.erase("controlId");
                return e;
            }(),
            false },
        { "min as text", entry("continuous", { { "min", "0" }, { "max", 1 } }), true },
        { "units as number", entry("continuous", { { "min", 0 }, { "max", 1 }, { "units", 3 } }), true },
        { "remap without max",
            entry("continuous", { { "min", 0 }, { "max", 1 }, { "remap", { { "min", 0 } } } }), false },
        { "taper as number", entry("continuous", { { "min", 0 }, { "max", 1 }, { "taper", 20 } }), true },
        { "format as number", entry("continuous", { { "min", 0 }, { "max", 1 }, { "format", 2 } }), true },
        { "not an object", json::array({ 1, 2 }), true },
    };
    for (const auto& c : cases) {
        // All rows share the same two checks, so the row's name has to be added to the failure
        // message.
        SCOPED_TRACE(c.name);
        if (c.typeError) {
            EXPECT_THROW(ParameterModelContinuous { c.entry }, json::type_error);
        } else {
            EXPECT_THROW(ParameterModelContinuous { c.entry }, json::out_of_range);
        }
    }
    // The same settings are enough for a continuous parameter; a discrete one also requires "inc"
    // and has no default for it when read from an entry.
    EXPECT_THROW(
        ParameterModelDiscrete(entry("discrete", { { "min", 0 }, { "max", 1 } })), json::out_of_range);
}

} // namespace
