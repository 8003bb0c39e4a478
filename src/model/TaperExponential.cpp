// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TaperExponential.h"

#include <cmath>

namespace qoru::dsp {

// Maps 0..1 onto itself along an exponential; the divisions are done once here, so calc and invert
// only multiply.
TaperExponential::TaperExponential(float base)
    : m_base(base)
    , m_reciprocalLogBase(1.0f / logf(base))
    , m_reciprocalBaseMinusOne(1.0f / (base - 1.0f))
{
}

float TaperExponential::calc(float x) const
{
    return (powf(m_base, x) - 1.0f) * m_reciprocalBaseMinusOne;
}

float TaperExponential::invert(float y) const
{
    // Solves calc for x: with base 4, calc(0.5) = 1/3, and ln(2) / ln(4) gives back 0.5.
    return logf(y * (m_base - 1.0f) + 1.0f) * m_reciprocalLogBase;
}

} // namespace qoru::dsp
