// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterModel.h"
#include "model/StandardTaper.h"

#include <memory>

namespace qoru::vael::model {

/// A knob over a float range bent by a taper: the knob position runs through the main taper to
/// the stored value, and the display value through the remap taper (and the minimized-remap
/// taper for the minimized view). Copies share the tapers, which never change.
class ParameterModelContinuous : public ParameterModel<float> {
public:
    using ParameterModel<float>::displayValue;
    using ParameterModel<float>::displayValueMinimized;
    using ParameterModel<float>::normalizedValue;

    ParameterModelContinuous();
    ParameterModelContinuous(float min, float max, int numTicks, const char* taper);
    explicit ParameterModelContinuous(const nlohmann::json& entry);
    ParameterModelContinuous(const ParameterModelContinuous&) = default;
    ParameterModelContinuous& operator=(const ParameterModelContinuous&) = default;

    /// The numeric keys, then "numTicks" (optional, 91), "taper" (optional, "t50") and
    /// "taper" inside "remap" and "remapMinimized" (optional, "t50").
    void deserialize(const nlohmann::json& entry) override;

    ParameterType type() const override;
    int numSteps() const override;

    /// The main taper's inverse of the linear position, limited to [0, 1].
    double normalizedValue() const override;
    /// Stores convertNormalizedToValueFloat(n).
    void normalizedValue(double n) override;
    /// (max - min) * taper(clamp01(n)) + min, in float.
    float convertNormalizedToValueFloat(double n) const override;
    /// The knob position at which displayValue() shows d: d's share of the shown range, limited to
    /// [0, 1], through the remap taper's inverse when there is a remap, then the main taper's
    /// inverse; clamped to [0, 1]. A NaN gives 0.
    double convertFloatDisplayValueToNormalized(float d) const override;

    float displayValue() const override;
    float displayValueMinimized() const override;
    /// Stores the value whose display value is d (the inverse of displayValue(), clamped to
    /// [min, max]); without a remap, value(d).
    void displayValue(float d) override;
    void displayValueMinimized(float d) override;

    int numDisplaySteps() const { return m_numTicks; }
    void numDisplaySteps(int numTicks);
    double tickScale() const { return m_tickScale; }

    const std::shared_ptr<const dsp::StandardTaper>& taper() const { return m_taper; }
    /// Empty unless the definition has "remap" / "remapMinimized".
    const std::shared_ptr<const dsp::StandardTaper>& remapTaper() const { return m_remapTaper; }
    const std::shared_ptr<const dsp::StandardTaper>& minimizedRemapTaper() const
    {
        return m_minimizedRemapTaper;
    }

private:
    float displayThrough(const dsp::StandardTaper* taper, float low, float high) const;
    void setFromDisplay(const dsp::StandardTaper* taper, float low, float high, float d);

    std::shared_ptr<const dsp::StandardTaper> m_taper;
    std::shared_ptr<const dsp::StandardTaper> m_remapTaper;
    std::shared_ptr<const dsp::StandardTaper> m_minimizedRemapTaper;
    int m_numTicks = 1001;
    double m_tickScale = 0.001;
};

} // namespace qoru::vael::model
