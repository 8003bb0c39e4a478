// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ITaper.h"

namespace qoru::dsp {

/// calc(x) = (b^x - 1) / (b - 1); slow at the start of the travel, fast at its end.
/// The base b must be positive and not 1.
class TaperExponential final : public ITaper {
public:
    explicit TaperExponential(float base);

    float calc(float x) const override;
    float invert(float y) const override;

    float base() const { return m_base; }

private:
    float m_base;
    float m_reciprocalLogBase; // 1 / ln b
    float m_reciprocalBaseMinusOne; // 1 / (b - 1)
};

} // namespace qoru::dsp
