// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterModelBase.h"

namespace qoru::vael::model {

// Fills the definition texts from one JSON entry and gives neutral answers to the value
// operations, so a subclass overrides just those its kind supports. The display getters forward in
// a chain, from minimized to display to stored value, so overriding valueFloat alone also changes
// displayValueFloat and displayValueMinimizedFloat. The setters ignore their argument. The node id
// and the visible and reserved flags are not part of what is read or written here.
ParameterModelBase::ParameterModelBase(const nlohmann::json& entry)
{
    // Named with its class because a virtual call here could not reach a subclass anyway; a
    // subclass constructor has to read its own keys.
    ParameterModelBase::deserialize(entry);
}

void ParameterModelBase::serialize(nlohmann::json& out) const
{
    out["controlId"] = controlId();
}

void ParameterModelBase::deserialize(const nlohmann::json& entry)
{
    // Collected in a local and assigned last, so a missing or mistyped key throws before m_texts
    // changes and the object keeps its old texts.
    Texts texts;
    texts.controlType = entry.at("controlType").get<std::string>();
    texts.controlId = entry.at("controlId").get<std::string>();
    texts.displayType = entry.at("displayType").get<std::string>();
    texts.displayName = entry.at("displayName").get<std::string>();
    texts.displayNameMaximized = entry.at("paramGuiObjectNameMaximized").get<std::string>();
    texts.displayNameMinimized = entry.at("paramGuiObjectNameMinimized").get<std::string>();
    texts.units = entry.contains("units") ? entry.at("units").get<std::string>() : std::string();
    m_texts.assign(std::move(texts));
}

void ParameterModelBase::serializeValue(nlohmann::json& /*out*/) const
{
}

void ParameterModelBase::deserializeValue(const nlohmann::json& /*values*/)
{
}

const std::string& ParameterModelBase::displayUnits() const
{
    return units();
}

ParameterType ParameterModelBase::type() const
{
    // ParameterModelFactory::makeCopy throws for this type, so a subclass that is to be copied
    // there must override it.
    return kParameterNone;
}

double ParameterModelBase::normalizedValue() const
{
    return 0.0;
}

void ParameterModelBase::normalizedValue(double /*n*/)
{
}

float ParameterModelBase::valueFloat() const
{
    return 0.0f;
}

int ParameterModelBase::valueInt() const
{
    return 0;
}

std::string ParameterModelBase::valueString() const
{
    return {};
}

bool ParameterModelBase::valueBool() const
{
    return false;
}

float ParameterModelBase::convertNormalizedToValueFloat(double /*n*/) const
{
    return 0.0f;
}

int ParameterModelBase::convertNormalizedToValueInt(double /*n*/) const
{
    return 0;
}

std::string ParameterModelBase::convertNormalizedToValueString(double /*n*/) const
{
    return {};
}

bool ParameterModelBase::convertNormalizedToValueBool(double /*n*/) const
{
    return false;
}

double ParameterModelBase::convertFloatDisplayValueToNormalized(float /*d*/) const
{
    return 0.0;
}

double ParameterModelBase::convertIntDisplayValueToNormalized(int /*d*/) const
{
    return 0.0;
}

double ParameterModelBase::convertBoolDisplayValueToNormalized(bool /*d*/) const
{
    return 0.0;
}

std::optional<double> ParameterModelBase::convertStringDisplayValueToNormalized(
    const std::string& /*s*/) const
{
    // No value rather than 0.0, which is a real knob position and would read as a match at the
    // start.
    return std::nullopt;
}

float ParameterModelBase::displayValueFloat() const
{
    return valueFloat();
}

int ParameterModelBase::displayValueInt() const
{
    return valueInt();
}

std::string ParameterModelBase::displayValueString() const
{
    return valueString();
}

float ParameterModelBase::displayValueMinimizedFloat() const
{
    return displayValueFloat();
}

int ParameterModelBase::displayValueMinimizedInt() const
{
    return displayValueInt();
}

std::string ParameterModelBase::displayValueMinimizedString() const
{
    return displayValueString();
}

int ParameterModelBase::numSteps() const
{
    // 91 positions make the knob's step 1 / 90, about 0.011.
    return 91;
}

void ParameterModelBase::value(float /*v*/)
{
}

void ParameterModelBase::value(int /*v*/)
{
}

void ParameterModelBase::value(const std::string& /*v*/)
{
}

void ParameterModelBase::value(bool /*v*/)
{
}

} // namespace qoru::vael::model
