// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ExponentialCurve.h"
#include "model/ITaper.h"

namespace qoru::dsp {

/// calc(x) = ln(x (b - 1) + 1) / ln b, the inverse of the exponential taper of the same base;
/// fast at the start of the travel, slow at its end.
/// The base b must be positive and not 1.
class TaperLogarithmic final : public ITaper {
public:
    explicit TaperLogarithmic(float base)
        : m_curve(base)
    {
    }

    float calc(float x) const override { return m_curve.fall(x); }
    float invert(float y) const override { return m_curve.rise(y); }

    float base() const { return m_curve.base(); }

private:
    ExponentialCurve m_curve;
};

} // namespace qoru::dsp
