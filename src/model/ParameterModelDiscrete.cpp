// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelDiscrete.h"

#include "model/ParameterMath.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace qoru::vael::model {

// Keeps an int range with a step and derives the number of knob positions from them. The
// constructors, setDefaults and deserialize all pass through minMaxIncrement, where range, step
// and count are set together so that they agree. The display getters map the stored value's linear
// position onto a remap range when there is one.
ParameterModelDiscrete::ParameterModelDiscrete()
{
    setDefaults();
}

ParameterModelDiscrete::ParameterModelDiscrete(int min, int max, int increment)
{
    minMaxIncrement(min, max, increment);
}

ParameterModelDiscrete::ParameterModelDiscrete(const nlohmann::json& entry)
    : ParameterModelDiscrete()
{
    ParameterModelDiscrete::deserialize(entry);
}

void ParameterModelDiscrete::deserialize(const nlohmann::json& entry)
{
    ParameterModel<int>::deserialize(entry);
    // Runs after the base has read the range, because the count depends on it as well as on "inc".
    minMaxIncrement(minValue(), maxValue(), math::jsonNumberAs<int>(entry.at("inc")));
}

ParameterType ParameterModelDiscrete::type() const
{
    return kParameterDiscrete;
}

int ParameterModelDiscrete::numSteps() const
{
    return m_numItems;
}

int ParameterModelDiscrete::displayValue() const
{
    if (!hasRemap()) {
        return value();
    }
    // Remap 0 to 10 at linear position 0.25 gives 2.5, shown as 3.
    return math::roundToInt(
        static_cast<double>(m_remapMin) + span(m_remapMin, m_remapMax) * linearNormalized());
}

int ParameterModelDiscrete::displayValueMinimized() const
{
    if (!hasMinimizedRemap()) {
        return value();
    }
    return math::roundToInt(static_cast<double>(m_minimizedRemapMin)
        + span(m_minimizedRemapMin, m_minimizedRemapMax) * linearNormalized());
}

void ParameterModelDiscrete::displayValueMinimized(int d)
{
    if (hasMinimizedRemap()) {
        // The class name is needed: a plain call would enter this override again without end.
        ParameterModel<int>::displayValueMinimized(d);
    } else {
        value(d);
    }
}

void ParameterModelDiscrete::minMaxIncrement(int min, int max, int increment)
{
    // A step of 0 would divide by zero below; no usable definition has one.
    if (increment == 0) {
        throw std::invalid_argument("ParameterModelDiscrete: \"inc\" of " + controlId() + " must not be 0");
    }
    m_min = min;
    m_max = max;
    m_increment = increment;
    // Taken in 64 bits, since max - min can exceed int. A remainder is dropped: 0 to 10 by 3 gives
    // 10 / 3 + 1 = 4 positions.
    const std::int64_t items
        = std::llabs(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min)) / increment + 1;
    m_numItems = static_cast<int>(items);
}

void ParameterModelDiscrete::setDefaults()
{
    minMaxIncrement(1, 10, 1);
}

} // namespace qoru::vael::model
