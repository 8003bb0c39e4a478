// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ITaper.h"

namespace qoru::dsp {

/// The inner taper T applied point-symmetrically about (0.5, 0.5): the upper half of the travel
/// runs through T, the lower half through T mirrored. Used with TaperExponential and
/// TaperLogarithmic.
template <typename T> class TaperSCurve final : public ITaper {
public:
    explicit TaperSCurve(float base)
        : m_inner(base)
    {
    }

    float calc(float x) const override
    {
        // A NaN fails the test and takes the lower branch.
        if (x >= 0.5f) {
            return (1.0f + m_inner.calc((x - 0.5f) * 2.0f)) * 0.5f;
        }
        return (1.0f - m_inner.calc(1.0f - 2.0f * x)) * 0.5f;
    }

    float invert(float y) const override
    {
        if (y >= 0.5f) {
            return (1.0f + m_inner.invert((y - 0.5f) * 2.0f)) * 0.5f;
        }
        return (1.0f - m_inner.invert(1.0f - 2.0f * y)) * 0.5f;
    }

    const T& inner() const { return m_inner; }

private:
    T m_inner;
};

} // namespace qoru::dsp
