// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterModel.h"

namespace qoru::vael::model {

/// A stepped knob over an int range: numItems = |max - min| / increment + 1 positions. The display
/// value over a remap range is rounded to the nearest integer (halves away from zero).
class ParameterModelDiscrete : public ParameterModel<int> {
public:
    using ParameterModel<int>::displayValue;
    using ParameterModel<int>::displayValueMinimized;

    /// min 1, max 10, increment 1.
    ParameterModelDiscrete();
    /// Throws std::invalid_argument when `increment` is 0.
    ParameterModelDiscrete(int min, int max, int increment);
    explicit ParameterModelDiscrete(const nlohmann::json& entry);
    ParameterModelDiscrete(const ParameterModelDiscrete&) = default;
    ParameterModelDiscrete& operator=(const ParameterModelDiscrete&) = default;

    /// The numeric keys, then "inc" (required, not 0: std::invalid_argument otherwise).
    void deserialize(const nlohmann::json& entry) override;

    ParameterType type() const override;
    int numSteps() const override;

    int displayValue() const override;
    int displayValueMinimized() const override;
    void displayValueMinimized(int d) override;

    int increment() const { return m_increment; }
    int numItems() const { return m_numItems; }
    /// Sets the range and the step and recomputes numItems; throws std::invalid_argument when
    /// `increment` is 0 and then changes nothing.
    void minMaxIncrement(int min, int max, int increment);
    /// min 1, max 10, increment 1.
    void setDefaults();

private:
    int m_increment = 1;
    int m_numItems = 10;
};

} // namespace qoru::vael::model
