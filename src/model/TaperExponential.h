// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ExponentialCurve.h"
#include "model/ITaper.h"

namespace qoru::dsp {

/// calc(x) = (b^x - 1) / (b - 1); slow at the start of the travel, fast at its end.
/// The base b must be positive and not 1.
class TaperExponential final : public ITaper {
public:
    explicit TaperExponential(float base)
        : m_curve(base)
    {
    }

    float calc(float x) const override { return m_curve.rise(x); }
    float invert(float y) const override { return m_curve.fall(y); }

    float base() const { return m_curve.base(); }

private:
    ExponentialCurve m_curve;
};

} // namespace qoru::dsp
