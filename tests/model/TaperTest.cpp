// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/StandardTaper.h"
#include "model/TaperExponential.h"
#include "model/TaperLinear.h"
#include "model/TaperLogarithmic.h"
#include "model/TaperSCurve.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qoru::dsp::StandardTaper;

// Covers both ends, the middle, and points on either side of it, because an S-curve treats the two
// halves of the travel separately.
constexpr float kPoints[] = { 0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f };

// The eight codes of one NN, checked against what the naming promises rather than against the
// formulas: tNN passes NN/100 at mid-travel, tNNr passes 1 - NN/100, the S-curves pass 0.5 there and
// their quarter points follow the inner taper, every code spans 0..1, and a code with "i" appended
// undoes it.
class NamedTaperFamily : public ::testing::TestWithParam<int> {
protected:
    // The returned string is gone at the end of the statement that calls c_str() on it, yet the
    // tests go on using the taper. StandardTaper must therefore not keep the pointer.
    std::string code(const char* suffix) const { return "t" + std::to_string(GetParam()) + suffix; }
    float fraction() const { return static_cast<float>(GetParam()) / 100.0f; }
};

TEST_P(NamedTaperFamily, MidTravelMatchesTheName)
{
    const float nn = fraction();
    // For t20 with base 16 this is (16^0.5 - 1) / 15 = 3 / 15 = 0.2.
    EXPECT_NEAR(StandardTaper(code("").c_str()).calc(0.5f), nn, 2e-5);
    EXPECT_NEAR(StandardTaper(code("r").c_str()).calc(0.5f), 1.0f - nn, 2e-5);
    for (const char* s : { "s", "si", "rs", "rsi" }) {
        EXPECT_NEAR(StandardTaper(code(s).c_str()).calc(0.5f), 0.5f, 1e-6) << code(s);
    }
    const StandardTaper s(code("s").c_str());
    // Each half of an S-curve is the inner taper at half size. For t20s the point 0.75 is the
    // middle of the upper half, giving 0.5 + 0.2 / 2 = 0.6, and 0.25 gives 0.4.
    EXPECT_NEAR(s.calc(0.75f), 0.5f + nn / 2.0f, 2e-5);
    EXPECT_NEAR(s.calc(0.25f), 0.5f - nn / 2.0f, 2e-5);
    EXPECT_NEAR(StandardTaper(code("rs").c_str()).calc(0.75f), 1.0f - nn / 2.0f, 2e-5);
}

TEST_P(NamedTaperFamily, SpansTheRangeAndInvertsItself)
{
    for (const char* suffix : { "", "i", "r", "ri", "s", "si", "rs", "rsi" }) {
        const StandardTaper taper(code(suffix).c_str());
        SCOPED_TRACE(code(suffix));
        EXPECT_NEAR(taper.calc(0.0f), 0.0f, 1e-6);
        EXPECT_NEAR(taper.calc(1.0f), 1.0f, 1e-5);
        for (const float x : kPoints) {
            // The tolerance is wider than for the end points because the rounding errors of two
            // evaluations add up.
            EXPECT_NEAR(taper.invert(taper.calc(x)), x, 1e-4) << "x = " << x;
        }
    }
}

TEST_P(NamedTaperFamily, PartnerWithIIsTheInverse)
{
    const std::pair<const char*, const char*> partners[]
        = { { "", "i" }, { "r", "ri" }, { "s", "si" }, { "rs", "rsi" } };
    for (const auto& [forward, backward] : partners) {
        const StandardTaper there(code(forward).c_str());
        const StandardTaper back(code(backward).c_str());
        SCOPED_TRACE(code(forward));
        for (const float x : kPoints) {
            // Both orders are checked, as each code of a pair has to undo the other.
            EXPECT_NEAR(back.calc(there.calc(x)), x, 1e-4) << "x = " << x;
            EXPECT_NEAR(there.calc(back.calc(x)), x, 1e-4) << "x = " << x;
        }
    }
}

// The family ends at 45: t50 is not among the known codes and resolves to the linear taper, as the
// next test shows.
INSTANTIATE_TEST_SUITE_P(Taper, NamedTaperFamily, ::testing::Values(10, 15, 20, 25, 30, 35, 40, 45),
    [](const ::testing::TestParamInfo<int>& nn) { return "t" + std::to_string(nn.param); });

TEST(Taper, UnknownCodesAreLinear)
{
    // Matching is exact, so a capital letter, a trailing space or an extra character makes a code
    // unknown.
    for (const char* code : { "t50", "", "t55", "T20", "t20x", "t20 ", "rs" }) {
        const StandardTaper taper(code);
        EXPECT_NE(dynamic_cast<const qoru::dsp::TaperLinear*>(&taper.taper()), nullptr) << '"' << code << '"';
        for (const float x : kPoints) {
            // Exact comparison works here because a linear taper returns its argument without any
            // arithmetic that could round it.
            EXPECT_EQ(taper.calc(x), x);
            EXPECT_EQ(taper.invert(x), x);
        }
    }
    // A null code is accepted and is linear too.
    EXPECT_EQ(StandardTaper(nullptr).calc(0.3f), 0.3f);
}

TEST(Taper, CodesResolveToTheirKindAndBase)
{
    using qoru::dsp::TaperExponential;
    using qoru::dsp::TaperLogarithmic;
    using qoru::dsp::TaperSCurve;
    const StandardTaper rsi("t35rsi");
    // Appending "i" swaps the inner curve: t35rsi has an exponential one, while the plain "r" code
    // below is logarithmic.
    const auto* sCurve = dynamic_cast<const TaperSCurve<TaperExponential>*>(&rsi.taper());
    ASSERT_NE(sCurve, nullptr);
    EXPECT_EQ(sCurve->inner().base(), 3.5918f);

    const StandardTaper r("t20r");
    const auto* logarithmic = dynamic_cast<const TaperLogarithmic*>(&r.taper());
    ASSERT_NE(logarithmic, nullptr);
    EXPECT_EQ(logarithmic->base(), 26.61f);

    const StandardTaper si("t10si");
    EXPECT_NE(dynamic_cast<const TaperSCurve<TaperLogarithmic>*>(&si.taper()), nullptr);
}

TEST(Taper, ArgumentsAreNotClamped)
{
    // Arguments outside 0..1 follow the same formula, so a caller that needs a result within the
    // range must limit the argument first. An argument of -1 gives -0.0625.
    EXPECT_NEAR(StandardTaper("t20").calc(2.0f), 17.0f, 1e-4); // (16^2 - 1) / 15
    EXPECT_NEAR(qoru::dsp::TaperExponential(16.0f).calc(-1.0f), (1.0f / 16.0f - 1.0f) / 15.0f, 1e-6);
}

} // namespace
