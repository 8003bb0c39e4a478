// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qoru::dsp {

/// Bends the travel of a knob: `calc` maps a knob position x in [0, 1] to a fraction of a
/// parameter's range, `invert` is its inverse. Single-precision; neither clamps its argument or
/// its result (callers clamp where they need to). Implementations hold no mutable state, so a
/// taper may be used from any thread.
class ITaper {
public:
    virtual float calc(float x) const = 0;
    virtual float invert(float y) const = 0;
    virtual ~ITaper() = default;
};

} // namespace qoru::dsp
