// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small numeric steps shared by the parameter models. Values reach them from preset documents
// and amplifier reports, so every narrowing conversion here is defined for any input (NaN,
// infinities, numbers beyond the target's range) instead of being undefined behaviour.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace qoru::vael::model::math {

/// n limited to [0, 1]. A NaN, which is no place at all, gives 0: every conversion that takes a
/// knob position ends inside the travel and inside the parameter's range, whatever it was handed.
inline double clamp01(double n)
{
    if (std::isnan(n) || n < 0.0) {
        return 0.0;
    }
    if (n > 1.0) {
        return 1.0;
    }
    return n;
}

/// Truncation toward zero, saturating at the int range; NaN gives 0.
inline int truncToInt(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(v);
}

/// Nearest integer, halves away from zero, saturating like truncToInt.
inline int roundToInt(double v)
{
    return truncToInt(std::round(v));
}

/// A double narrowed to float, saturating at the float range instead of overflowing.
inline float toFloat(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax && !std::isinf(v)) {
        return std::numeric_limits<float>::max();
    }
    if (v < -kMax && !std::isinf(v)) {
        return std::numeric_limits<float>::lowest();
    }
    return static_cast<float>(v);
}

/// A JSON number (or boolean, read as 0 or 1) as T (float or int); a float read into an int is
/// truncated. Any other JSON type throws the JSON library's type_error.
template <typename T> T jsonNumberAs(const nlohmann::json& j)
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, double>);
    if (j.is_number()) {
        const double d = j.get<double>();
        if constexpr (std::is_same_v<T, int>) {
            return truncToInt(d);
        } else if constexpr (std::is_same_v<T, float>) {
            return toFloat(d);
        } else {
            return d;
        }
    }
    return j.get<T>(); // booleans convert; strings, objects, arrays and null throw type_error
}

} // namespace qoru::vael::model::math
