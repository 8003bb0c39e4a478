// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterModelBase.h"

#include <type_traits>

namespace qoru::vael::model {

/// A numeric parameter whose stored value is a T (float or int) in [min, max], with a linear
/// mapping to the knob and to the display ranges. The concrete classes are
/// ParameterModelContinuous (float, with tapers) and ParameterModelDiscrete (int, with a step).
///
/// Display texts: a number formatted with a checked printf-style format (DisplayFormat), then the
/// display units after a blank when they are not empty, cut to 15 characters.
/// Invariants every definition keeps: min != max, and likewise for each remap range.
template <typename T> class ParameterModel : public ParameterModelBase {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int>);

public:
    using ParameterModelBase::value;

    ParameterModel() = default;
    ParameterModel(T min, T max);
    explicit ParameterModel(const nlohmann::json& entry);
    ParameterModel(const ParameterModel&) = default;
    ParameterModel& operator=(const ParameterModel&) = default;

    /// The base keys, then "min" and "max" (required numbers), "format" (optional, "%f"),
    /// "remap" {"min", "max", "format", "units"} and "remapMinimized" {"min", "max", "format"}.
    /// Formats that are not usable are replaced by "%f" with a warning.
    void deserialize(const nlohmann::json& entry) override;

    /// values[control id] = the stored value (a JSON float or integer).
    void serializeValue(nlohmann::json& out) const override;
    /// value(T) of values[control id] when present (a number, or a boolean as 0 or 1); otherwise
    /// nothing. Another JSON type throws the JSON library's type_error.
    void deserializeValue(const nlohmann::json& values) override;

    const std::string& displayUnits() const override;
    ParameterType type() const override;

    double normalizedValue() const override;
    void normalizedValue(double n) override;

    float valueFloat() const override;
    int valueInt() const override;
    std::string valueString() const override;
    bool valueBool() const override;

    float convertNormalizedToValueFloat(double n) const override;
    int convertNormalizedToValueInt(double n) const override;
    std::string convertNormalizedToValueString(double n) const override;
    bool convertNormalizedToValueBool(double n) const override;

    /// The linear position of d in the remap range when the definition has one, in the model's own
    /// range (min to max) otherwise, kept inside [0, 1] so a value past either end gives that end.
    /// No taper here; the continuous model goes through its tapers' inverses instead.
    double convertFloatDisplayValueToNormalized(float d) const override;
    double convertIntDisplayValueToNormalized(int d) const override;
    double convertBoolDisplayValueToNormalized(bool d) const override;
    std::optional<double> convertStringDisplayValueToNormalized(const std::string& s) const override;

    float displayValueFloat() const override;
    int displayValueInt() const override;
    std::string displayValueString() const override;
    float displayValueMinimizedFloat() const override;
    int displayValueMinimizedInt() const override;
    std::string displayValueMinimizedString() const override;

    int numSteps() const override;

    /// Stores v clamped to [min, max] when v is a T; a value of the other numeric kind, and a NaN,
    /// are ignored.
    void value(float v) override;
    void value(int v) override;

    virtual T value() const;
    virtual T minValue() const;
    virtual T maxValue() const;
    /// The number shown beside the knob: the stored value mapped onto the remap range, or the
    /// stored value itself without a remap.
    virtual T displayValue() const;
    virtual T minDisplayValue() const;
    virtual T maxDisplayValue() const;
    virtual T displayValueMinimized() const;
    /// The minimized-remap range, whether or not the definition has one (0 to 1 without).
    virtual T minDisplayValueMinimzed() const;
    virtual T maxDisplayValueMinimized() const;
    /// Sets the stored value from a display value.
    virtual void displayValue(T d);
    virtual void displayValueMinimized(T d);
    /// (value - min) / (max - min), not clamped.
    virtual double linearNormalized() const;

    /// `v` formatted with `format` (checked; "%f" when not usable), cut to 15 characters.
    std::string stringFromValue(float v, const char* format) const;

    const std::string& format() const { return m_formats->format; }
    /// Sets the stored-value format; one that is not usable becomes "%f" with a warning.
    void format(const std::string& fmt);

protected:
    /// high - low as a double: the difference in float for float, exact (no int overflow) for int.
    static double span(T low, T high);
    /// low + (high - low) * l, narrowed to T (truncated for int): the templates' display formula.
    static T mapLinear(T low, T high, double l);

    // The display formats and the remap's units; shared with every copy (see SharedDefinition).
    struct Formats {
        std::string format;
        std::string remapFormat;
        std::string remapUnits;
        std::string minimizedRemapFormat;
    };

    T m_value = 0;
    T m_min = 0;
    T m_max = 1;
    T m_remapMin = 0;
    T m_remapMax = 1;
    T m_minimizedRemapMin = 0;
    T m_minimizedRemapMax = 1;
    SharedDefinition<Formats> m_formats;
};

extern template class ParameterModel<float>;
extern template class ParameterModel<int>;

} // namespace qoru::vael::model
