// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::dsp {

/// The pair of curves of base b that the exponential and logarithmic tapers are made of:
/// rise(x) = (b^x - 1) / (b - 1) and its inverse fall(y) = ln(y (b - 1) + 1) / ln b, computed in
/// float with the two reciprocals worked out once. b must be positive and not 1.
class ExponentialCurve {
public:
    explicit ExponentialCurve(float base);

    float rise(float x) const;
    float fall(float y) const;

    float base() const { return m_base; }

private:
    float m_base;
    float m_reciprocalLogBase; // 1 / ln b
    float m_reciprocalBaseMinusOne; // 1 / (b - 1)
};

} // namespace qoru::dsp
