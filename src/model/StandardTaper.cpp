// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/StandardTaper.h"

#include "model/TalsenDebug.h"
#include "model/TaperExponential.h"
#include "model/TaperLinear.h"
#include "model/TaperLogarithmic.h"
#include "model/TaperSCurve.h"

#include <cstring>

namespace qoru::dsp {

// Bases as 32-bit floats; b1 sets tNN's mid-travel to NN/100 (calc(0.5) = 1 / (sqrt(b1) + 1)),
// b2 sets tNNr's to 1 - NN/100.
const TaperRecord taperData[32] = {
    { "t10", "t10s", 81.0f },
    { "t10r", "t10rs", 1013.99f },
    { "t10ri", "t10rsi", 1013.99f },
    { "t10i", "t10si", 81.0f },
    { "t15", "t15s", 32.111f },
    { "t15r", "t15rs", 94.725f },
    { "t15ri", "t15rsi", 94.725f },
    { "t15i", "t15si", 32.111f },
    { "t20", "t20s", 16.0f },
    { "t20r", "t20rs", 26.61f },
    { "t20ri", "t20rsi", 26.61f },
    { "t20i", "t20si", 16.0f },
    { "t25", "t25s", 9.0f },
    { "t25r", "t25rs", 11.4445f },
    { "t25ri", "t25rsi", 11.4445f },
    { "t25i", "t25si", 9.0f },
    { "t30", "t30s", 5.44445f },
    { "t30r", "t30rs", 6.05615f },
    { "t30ri", "t30rsi", 6.05615f },
    { "t30i", "t30si", 5.44445f },
    { "t35", "t35s", 3.44899f },
    { "t35r", "t35rs", 3.5918f },
    { "t35ri", "t35rsi", 3.5918f },
    { "t35i", "t35si", 3.44899f },
    { "t40", "t40s", 2.25f },
    { "t40r", "t40rs", 2.27541f },
    { "t40ri", "t40rsi", 2.27541f },
    { "t40i", "t40si", 2.25f },
    { "t45", "t45s", 1.49383f },
    { "t45r", "t45rs", 1.49585f },
    { "t45ri", "t45rsi", 1.49585f },
    { "t45i", "t45si", 1.49383f },
};

namespace {

std::unique_ptr<ITaper> resolve(const char* code)
{
    // strcmp must not be given a null pointer, so null is handled before any comparison and gives
    // the linear taper without a log entry.
    if (code == nullptr) {
        return std::make_unique<TaperLinear>();
    }
    // The default code has no record in the table; without this test it would still become linear,
    // but would be logged as unrecognized.
    if (std::strcmp(code, kDefaultTaper) == 0) {
        return std::make_unique<TaperLinear>();
    }
    // Takes the records in pairs, because the position in the pair picks the class: the first is
    // exponential, the second logarithmic. Code "t20r" is record 9, the second of the pair at 8,
    // so it gives a logarithmic taper with base 26.61. Code "t30si" is the S-curve code of record
    // 19 and gives an S-curve over a logarithmic taper with base 5.44445.
    for (std::size_t row = 0; row < std::size(taperData); row += 2) {
        const TaperRecord& first = taperData[row];
        const TaperRecord& second = taperData[row + 1];
        if (std::strcmp(code, first.code) == 0) {
            return std::make_unique<TaperExponential>(first.base);
        }
        if (std::strcmp(code, second.code) == 0) {
            return std::make_unique<TaperLogarithmic>(second.base);
        }
        if (std::strcmp(code, first.sCurveCode) == 0) {
            return std::make_unique<TaperSCurve<TaperExponential>>(first.base);
        }
        if (std::strcmp(code, second.sCurveCode) == 0) {
            return std::make_unique<TaperSCurve<TaperLogarithmic>>(second.base);
        }
    }
    // Matching is exact and case-sensitive, so "T20" or an empty code ends here: logged, then
    // linear.
    TalsenDebug::standardInfo("Error", __FILE__, __LINE__, "unrecognized taper type = %s", code);
    return std::make_unique<TaperLinear>();
}

} // namespace

// resolve returns a taper on every path, so calc, invert and taper can dereference m_taper without
// a check. The object keeps the taper and not the code pointer, so the text need not outlive the
// constructor.
StandardTaper::StandardTaper(const char* code)
    : m_taper(resolve(code))
{
}

} // namespace qoru::dsp
