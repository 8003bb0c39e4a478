// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ExponentialCurve.h"

#include <cmath>

namespace qoru::dsp {

ExponentialCurve::ExponentialCurve(float base)
    : m_base(base)
    , m_reciprocalLogBase(1.0f / logf(base))
    , m_reciprocalBaseMinusOne(1.0f / (base - 1.0f))
{
}

float ExponentialCurve::rise(float x) const
{
    return (powf(m_base, x) - 1.0f) * m_reciprocalBaseMinusOne;
}

float ExponentialCurve::fall(float y) const
{
    // The factor b - 1 comes from the stored base, not from the stored reciprocal.
    return logf(y * (m_base - 1.0f) + 1.0f) * m_reciprocalLogBase;
}

} // namespace qoru::dsp
