// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModel.h"

#include "model/DisplayFormat.h"
#include "model/ParameterMath.h"

#include <cmath>
#include <cstdint>

namespace qoru::vael::model {

// Holds one number in a range and converts it between stored value, knob position and display
// text. Two helpers carry the arithmetic: span measures a distance within a range, and mapLinear
// turns a position from 0 to 1 back into a number. Reading a value therefore goes from the stored
// number through linearNormalized to a remap range, and setting a display value takes the opposite
// path through normalizedValue. Both ways depend on the ranges that deserialize or the constructor
// put in place, so these must be set before values are stored or converted. Writes end inside the
// range, by clamping either the number or the position.
template <typename T>
ParameterModel<T>::ParameterModel(T min, T max)
    : m_min(min)
    , m_max(max)
{
}

template <typename T> ParameterModel<T>::ParameterModel(const nlohmann::json& entry)
{
    // Names this class's version because a derived override cannot run during construction; a
    // subclass with further keys has to read them itself.
    ParameterModel<T>::deserialize(entry);
}

template <typename T> void ParameterModel<T>::deserialize(const nlohmann::json& entry)
{
    // The base keys come first, since controlId() and units() are used below.
    ParameterModelBase::deserialize(entry);
    m_min = math::jsonNumberAs<T>(entry.at("min"));
    m_max = math::jsonNumberAs<T>(entry.at("max"));
    const auto formatOf = [this](const nlohmann::json& object) {
        return object.contains("format")
            ? DisplayFormat::checked(object.at("format").get<std::string>(), controlId())
            : std::string(DisplayFormat::kFallback);
    };
    // The formats are edited in a local copy and assigned at the end, so an entry that throws on
    // the way leaves m_formats as it was.
    Formats formats = m_formats.get();
    formats.format = formatOf(entry);
    if (entry.is_object() && entry.contains("remap")) {
        const nlohmann::json& remap = entry.at("remap");
        setHasRemap();
        m_remapMin = math::jsonNumberAs<T>(remap.at("min"));
        m_remapMax = math::jsonNumberAs<T>(remap.at("max"));
        formats.remapFormat = formatOf(remap);
        // A remap without units of its own shows the parameter's units; an empty string given
        // there counts as given and shows none.
        formats.remapUnits = remap.contains("units") ? remap.at("units").get<std::string>() : units();
    }
    if (entry.contains("remapMinimized")) {
        const nlohmann::json& remap = entry.at("remapMinimized");
        setHasMinimizedRemap();
        m_minimizedRemapMin = math::jsonNumberAs<T>(remap.at("min"));
        m_minimizedRemapMax = math::jsonNumberAs<T>(remap.at("max"));
        formats.minimizedRemapFormat = formatOf(remap);
    }
    m_formats.assign(std::move(formats));
}

template <typename T> void ParameterModel<T>::serializeValue(nlohmann::json& out) const
{
    out[controlId()] = m_value;
}

template <typename T> void ParameterModel<T>::deserializeValue(const nlohmann::json& values)
{
    if (values.is_object() && values.contains(controlId())) {
        // jsonNumberAs yields a T, so this picks the overload of value that stores. In an int
        // model from 0 to 10, a document value of 12.7 is truncated to 12 and then clamped to 10.
        value(math::jsonNumberAs<T>(values.at(controlId())));
    }
}

template <typename T> const std::string& ParameterModel<T>::displayUnits() const
{
    return hasRemap() ? m_formats->remapUnits : units();
}

template <typename T> ParameterType ParameterModel<T>::type() const
{
    return kParameterNone;
}

template <typename T> double ParameterModel<T>::span(T low, T high)
{
    if constexpr (std::is_same_v<T, int>) {
        // Widened before subtracting, because the distance can exceed int: from -2000000000 to
        // 2000000000 it is 4000000000.
        return static_cast<double>(static_cast<std::int64_t>(high) - static_cast<std::int64_t>(low));
    } else {
        return static_cast<double>(high - low);
    }
}

// Does not limit l, so a position beyond 1 gives a number beyond high. For int the fraction is
// dropped: 0 to 10 at 0.57 gives 5.
template <typename T> T ParameterModel<T>::mapLinear(T low, T high, double l)
{
    const double mapped = static_cast<double>(low) + span(low, high) * l;
    if constexpr (std::is_same_v<T, int>) {
        return math::truncToInt(mapped);
    } else {
        return math::toFloat(mapped);
    }
}

// Divides by the range, which is why min and max must differ. It is virtual, and normalizedValue
// and both display values are computed from it, so an override changes them too.
template <typename T> double ParameterModel<T>::linearNormalized() const
{
    return span(m_min, m_value) / span(m_min, m_max);
}

template <typename T> double ParameterModel<T>::normalizedValue() const
{
    return math::clamp01(linearNormalized());
}

template <typename T> void ParameterModel<T>::normalizedValue(double n)
{
    // Writes m_value without value(), as the clamped position already keeps it in range; a NaN
    // gives the minimum. In an int model from 0 to 10, 0.99 stores 9 and it takes 1.0 to reach 10.
    m_value = mapLinear(m_min, m_max, math::clamp01(n));
}

template <typename T> float ParameterModel<T>::valueFloat() const
{
    return static_cast<float>(m_value);
}

template <typename T> int ParameterModel<T>::valueInt() const
{
    return math::truncToInt(static_cast<double>(m_value));
}

template <typename T> std::string ParameterModel<T>::valueString() const
{
    // The number passes through float, so an int above 16777216 may be shown rounded. No units are
    // added here, unlike in displayValueString.
    return DisplayFormat::format(static_cast<double>(static_cast<float>(m_value)), m_formats->format);
}

template <typename T> bool ParameterModel<T>::valueBool() const
{
    return false;
}

template <typename T> float ParameterModel<T>::convertNormalizedToValueFloat(double n) const
{
    // Does not use mapLinear, which would truncate in an int model: 0 to 10 at 0.57 gives 5.7
    // here, and convertNormalizedToValueInt then makes it 5.
    return math::toFloat(static_cast<double>(m_min) + span(m_min, m_max) * math::clamp01(n));
}

template <typename T> int ParameterModel<T>::convertNormalizedToValueInt(double n) const
{
    return math::truncToInt(convertNormalizedToValueFloat(n));
}

template <typename T> std::string ParameterModel<T>::convertNormalizedToValueString(double n) const
{
    return DisplayFormat::format(convertNormalizedToValueFloat(n), m_formats->format);
}

template <typename T> bool ParameterModel<T>::convertNormalizedToValueBool(double /*n*/) const
{
    return false;
}

template <typename T> double ParameterModel<T>::convertFloatDisplayValueToNormalized(float d) const
{
    // The display value runs over the remap range when there is one and is the stored value
    // otherwise; the knob position is the linear position in that range, kept inside [0, 1] so a
    // typed value outside the range lands on the nearest end instead of off the knob.
    const T low = hasRemap() ? m_remapMin : m_min;
    const T high = hasRemap() ? m_remapMax : m_max;
    double linear = 0.0;
    if constexpr (std::is_same_v<T, int>) {
        linear = (d - static_cast<float>(low)) / static_cast<float>(span(low, high));
    } else {
        linear = (d - low) / (high - low);
    }
    // With a range of 0 to 10, 2.5 gives 0.25 and 14 gives 1; a NaN gives 0.
    return math::clamp01(linear);
}

template <typename T> double ParameterModel<T>::convertIntDisplayValueToNormalized(int d) const
{
    // Goes through the virtual float conversion, so a subclass that overrides that one changes
    // this one as well.
    return convertFloatDisplayValueToNormalized(static_cast<float>(d));
}

template <typename T> double ParameterModel<T>::convertBoolDisplayValueToNormalized(bool /*d*/) const
{
    return 0.0;
}

template <typename T>
std::optional<double> ParameterModel<T>::convertStringDisplayValueToNormalized(const std::string& /*s*/) const
{
    // An empty result rather than 0, which would be a valid knob position.
    return std::nullopt;
}

template <typename T> float ParameterModel<T>::displayValueFloat() const
{
    return static_cast<float>(displayValue());
}

template <typename T> int ParameterModel<T>::displayValueInt() const
{
    return math::truncToInt(static_cast<double>(displayValue()));
}

template <typename T> std::string ParameterModel<T>::displayValueString() const
{
    const std::string& displayFormat = hasRemap() ? m_formats->remapFormat : m_formats->format;
    std::string text
        = DisplayFormat::format(static_cast<double>(static_cast<float>(displayValue())), displayFormat);
    const std::string& unitsText = displayUnits();
    if (!unitsText.empty()) {
        text += ' ';
        text += unitsText;
    }
    // The units come last, so they are cut first when the text is too long.
    if (text.size() > DisplayFormat::kMaxLength) {
        text.resize(DisplayFormat::kMaxLength);
    }
    return text;
}

template <typename T> float ParameterModel<T>::displayValueMinimizedFloat() const
{
    return static_cast<float>(displayValueMinimized());
}

template <typename T> int ParameterModel<T>::displayValueMinimizedInt() const
{
    return math::truncToInt(static_cast<double>(displayValueMinimized()));
}

template <typename T> std::string ParameterModel<T>::displayValueMinimizedString() const
{
    // Without a minimized remap the format is empty, which the checked formatter replaces by "%f".
    return DisplayFormat::format(
        static_cast<double>(static_cast<float>(displayValueMinimized())), m_formats->minimizedRemapFormat);
}

template <typename T> int ParameterModel<T>::numSteps() const
{
    return 91;
}

template <typename T> void ParameterModel<T>::value(float v)
{
    if constexpr (std::is_same_v<T, float>) {
        // A NaN is no value: the parameter keeps the one it has, so a preset never holds one.
        if (std::isnan(v)) {
            return;
        }
        // An infinity lands on the nearer end. A NaN would fail both comparisons and be stored,
        // hence the return above.
        m_value = m_min > v ? m_min : (v > m_max ? m_max : v);
    } else {
        (void)v;
    }
}

template <typename T> void ParameterModel<T>::value(int v)
{
    if constexpr (std::is_same_v<T, int>) {
        m_value = m_min > v ? m_min : (v > m_max ? m_max : v);
    } else {
        (void)v;
    }
}

template <typename T> T ParameterModel<T>::value() const
{
    return m_value;
}

template <typename T> T ParameterModel<T>::minValue() const
{
    return m_min;
}

template <typename T> T ParameterModel<T>::maxValue() const
{
    return m_max;
}

template <typename T> T ParameterModel<T>::displayValue() const
{
    // A float model from 0 to 1 holding 0.25, with a remap of 0 to 10, shows 2.5.
    return hasRemap() ? mapLinear(m_remapMin, m_remapMax, linearNormalized()) : value();
}

template <typename T> T ParameterModel<T>::minDisplayValue() const
{
    return hasRemap() ? m_remapMin : minValue();
}

template <typename T> T ParameterModel<T>::maxDisplayValue() const
{
    return hasRemap() ? m_remapMax : maxValue();
}

template <typename T> T ParameterModel<T>::displayValueMinimized() const
{
    // Without a minimized remap this falls back to displayValue, so the ordinary remap still
    // applies.
    return hasMinimizedRemap() ? mapLinear(m_minimizedRemapMin, m_minimizedRemapMax, linearNormalized())
                               : displayValue();
}

template <typename T> T ParameterModel<T>::minDisplayValueMinimzed() const
{
    return m_minimizedRemapMin;
}

template <typename T> T ParameterModel<T>::maxDisplayValueMinimized() const
{
    return m_minimizedRemapMax;
}

template <typename T> void ParameterModel<T>::displayValue(T d)
{
    if (hasRemap()) {
        // Truncation in an int model can make the number read back differ from d. With a range of
        // 0 to 4 and a remap of 0 to 10, setting 3 gives position 0.3, stores 1 and then displays
        // 2.
        normalizedValue(span(m_remapMin, d) / span(m_remapMin, m_remapMax));
    } else {
        value(d);
    }
}

template <typename T> void ParameterModel<T>::displayValueMinimized(T d)
{
    if (hasMinimizedRemap()) {
        normalizedValue(span(m_minimizedRemapMin, d) / span(m_minimizedRemapMin, m_minimizedRemapMax));
    } else {
        displayValue(d);
    }
}

template <typename T> std::string ParameterModel<T>::stringFromValue(float v, const char* format) const
{
    return DisplayFormat::format(static_cast<double>(v), format);
}

template <typename T> void ParameterModel<T>::format(const std::string& fmt)
{
    // Changes the stored-value format alone, so displayValueString of a parameter with a remap
    // keeps its text.
    m_formats.edit().format = DisplayFormat::checked(fmt, controlId());
}

// The member bodies live in this file and the header declares these two instantiations extern, so
// other files link against the ones made here.
template class ParameterModel<float>;
template class ParameterModel<int>;

} // namespace qoru::vael::model
