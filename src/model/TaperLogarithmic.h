// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ITaper.h"

namespace qoru::dsp {

/// calc(x) = ln(x (b - 1) + 1) / ln b, the inverse of the exponential taper of the same base;
/// fast at the start of the travel, slow at its end. The base b must be positive and not 1.
class TaperLogarithmic final : public ITaper {
public:
    explicit TaperLogarithmic(float base);

    float calc(float x) const override;
    float invert(float y) const override;

    float base() const { return m_base; }

private:
    float m_base;
    float m_reciprocalLogBase; // 1 / ln b
    float m_reciprocalBaseMinusOne; // 1 / (b - 1)
};

} // namespace qoru::dsp
