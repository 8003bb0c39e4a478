// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ITaper.h"

namespace qoru::dsp {

/// The identity: the stored value moves linearly with the knob.
class TaperLinear final : public ITaper {
public:
    float calc(float x) const override { return x; }
    float invert(float y) const override { return y; }
};

} // namespace qoru::dsp
