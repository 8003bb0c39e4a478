// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelContinuous.h"

#include "model/ParameterMath.h"

#include <algorithm>

namespace qoru::vael::model {

namespace {

std::shared_ptr<const dsp::StandardTaper> taperOf(const nlohmann::json& object)
{
    const std::string code
        = object.contains("taper") ? object.at("taper").get<std::string>() : dsp::kDefaultTaper;
    return std::make_shared<const dsp::StandardTaper>(code.c_str());
}

// A missing taper (only possible on an object whose definition failed to read) acts linear.
float calc(const dsp::StandardTaper* taper, float x)
{
    return taper != nullptr ? taper->calc(x) : x;
}

float invert(const dsp::StandardTaper* taper, float y)
{
    return taper != nullptr ? taper->invert(y) : y;
}

} // namespace

ParameterModelContinuous::ParameterModelContinuous()
    : m_taper(std::make_shared<const dsp::StandardTaper>(dsp::kDefaultTaper))
{
}

ParameterModelContinuous::ParameterModelContinuous(float min, float max, int numTicks, const char* taper)
    : ParameterModel<float>(min, max)
    , m_taper(std::make_shared<const dsp::StandardTaper>(taper))
{
    numDisplaySteps(numTicks);
}

ParameterModelContinuous::ParameterModelContinuous(const nlohmann::json& entry)
    : ParameterModelContinuous()
{
    ParameterModelContinuous::deserialize(entry);
}

void ParameterModelContinuous::deserialize(const nlohmann::json& entry)
{
    ParameterModel<float>::deserialize(entry);
    numDisplaySteps(entry.contains("numTicks") ? math::jsonNumberAs<int>(entry.at("numTicks")) : 91);
    m_taper = taperOf(entry);
    if (hasRemap()) {
        m_remapTaper = taperOf(entry.at("remap"));
    }
    if (hasMinimizedRemap()) {
        m_minimizedRemapTaper = taperOf(entry.at("remapMinimized"));
    }
}

ParameterType ParameterModelContinuous::type() const
{
    return kParameterContinuous;
}

int ParameterModelContinuous::numSteps() const
{
    return m_numTicks;
}

void ParameterModelContinuous::numDisplaySteps(int numTicks)
{
    m_numTicks = numTicks;
    m_tickScale = 1.0 / (static_cast<double>(numTicks) - 1.0);
}

double ParameterModelContinuous::normalizedValue() const
{
    const float y = invert(m_taper.get(), static_cast<float>(linearNormalized()));
    return y < 0.0f ? 0.0 : static_cast<double>(std::min(1.0f, y));
}

void ParameterModelContinuous::normalizedValue(double n)
{
    m_value = convertNormalizedToValueFloat(n);
}

float ParameterModelContinuous::convertNormalizedToValueFloat(double n) const
{
    return (m_max - m_min) * calc(m_taper.get(), static_cast<float>(math::clamp01(n))) + m_min;
}

double ParameterModelContinuous::convertFloatDisplayValueToNormalized(float d) const
{
    // The typed value's share of the shown range is limited to [0, 1] before any taper sees it: the
    // inverse of an exponential taper is a logarithm, which has no value for a share far enough
    // below 0 (below -1 / (b - 1): a typed -0.4 on a knob shown 0 to 10 through "t20ri").
    const float low = hasRemap() ? m_remapMin : m_min;
    const float high = hasRemap() ? m_remapMax : m_max;
    const auto share = static_cast<float>(math::clamp01((d - low) / (high - low)));
    const float linear = hasRemap() ? invert(m_remapTaper.get(), share) : share;
    const float position = invert(m_taper.get(), static_cast<float>(math::clamp01(linear)));
    return math::clamp01(position);
}

float ParameterModelContinuous::displayThrough(const dsp::StandardTaper* taper, float low, float high) const
{
    return (high - low) * calc(taper, static_cast<float>(linearNormalized())) + low;
}

void ParameterModelContinuous::setFromDisplay(const dsp::StandardTaper* taper, float low, float high, float d)
{
    // The display value is low + (high - low) * remapTaper(linear position), so its inverse gives
    // the linear position directly; it must not pass through the main taper a second time, or
    // setting the value shown would store another one.
    const float linear = invert(taper, (d - low) / (high - low));
    value((m_max - m_min) * linear + m_min);
}

float ParameterModelContinuous::displayValue() const
{
    return hasRemap() ? displayThrough(m_remapTaper.get(), m_remapMin, m_remapMax) : value();
}

float ParameterModelContinuous::displayValueMinimized() const
{
    return hasMinimizedRemap()
        ? displayThrough(m_minimizedRemapTaper.get(), m_minimizedRemapMin, m_minimizedRemapMax)
        : value();
}

void ParameterModelContinuous::displayValue(float d)
{
    if (hasRemap()) {
        setFromDisplay(m_remapTaper.get(), m_remapMin, m_remapMax, d);
    } else {
        value(d);
    }
}

void ParameterModelContinuous::displayValueMinimized(float d)
{
    if (hasMinimizedRemap()) {
        setFromDisplay(m_minimizedRemapTaper.get(), m_minimizedRemapMin, m_minimizedRemapMax, d);
    } else {
        value(d);
    }
}

} // namespace qoru::vael::model
