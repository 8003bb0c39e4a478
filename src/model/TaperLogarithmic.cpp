// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TaperLogarithmic.h"

#include <cmath>

namespace qoru::dsp {

// Maps 0..1 onto itself along a logarithm, with invert as the matching exponential; base 1 would
// make both reciprocals divide by zero.
TaperLogarithmic::TaperLogarithmic(float base)
    : m_base(base)
    , m_reciprocalLogBase(1.0f / logf(base))
    , m_reciprocalBaseMinusOne(1.0f / (base - 1.0f))
{
}

float TaperLogarithmic::calc(float x) const
{
    // With base 4, x = 1/3 gives ln(2) / ln(4) = 0.5.
    return logf(x * (m_base - 1.0f) + 1.0f) * m_reciprocalLogBase;
}

float TaperLogarithmic::invert(float y) const
{
    return (powf(m_base, y) - 1.0f) * m_reciprocalBaseMinusOne;
}

} // namespace qoru::dsp
