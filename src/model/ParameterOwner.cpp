// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterOwner.h"

#include "model/ParameterMath.h"
#include "model/ParameterModelFactory.h"

#include <stdexcept>

namespace qoru::vael::model {

namespace {

std::vector<ParameterOwner::WeakParameter> weakened(const ParameterOwner::Parameters& list)
{
    return { list.begin(), list.end() };
}

// Reads values[id] the way the parameter's deserializeValue will, only to raise the same JSON
// type_error before anything has changed.
void checkValueType(const ParameterModelBase& parameter, const nlohmann::json& values)
{
    if (!values.is_object() || !values.contains(parameter.controlId())) {
        return;
    }
    const nlohmann::json& element = values.at(parameter.controlId());
    switch (parameter.type()) {
    case kParameterContinuous:
    case kParameterDiscrete:
        (void)math::jsonNumberAs<double>(element);
        break;
    case kParameterList:
        (void)element.get<std::string>();
        break;
    case kParameterListBool:
        (void)element.get<bool>();
        break;
    case kParameterNone:
        break;
    }
}

} // namespace

void ParameterOwner::add(const Parameters& list)
{
    m_byId.clear();
    m_visible.clear();
    m_reserved.clear();
    m_all = list;
    for (const Parameter& parameter : m_all) {
        file(parameter);
    }
}

void ParameterOwner::add(const Parameter& parameter)
{
    m_all.push_back(parameter);
    file(parameter);
}

void ParameterOwner::file(const Parameter& parameter)
{
    m_byId[parameter->controlId()] = parameter;
    if (parameter->visible()) {
        m_visible.push_back(parameter);
    } else if (parameter->reserved()) {
        m_reserved.push_back(parameter);
    }
}

void ParameterOwner::serialize(nlohmann::json& node) const
{
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [id, parameter] : m_byId) {
        parameter->serializeValue(values);
    }
    node["dspUnitParameters"] = std::move(values);
}

void ParameterOwner::deserialize(const nlohmann::json& node)
{
    const char* key = nullptr;
    if (node.contains("dspUnitParameters")) {
        key = "dspUnitParameters";
    } else if (node.contains("defaultDspUnitParameters")) {
        key = "defaultDspUnitParameters";
    } else {
        throw std::runtime_error("ParameterOwner deserialize error for dsp parameters");
    }
    const nlohmann::json& values = node.at(key);
    if (!values.is_null()) {
        (void)values.get_ref<const nlohmann::json::object_t&>(); // the JSON library's type_error
    }
    const std::string nodeIdText
        = node.contains("nodeId") ? node.at("nodeId").get<std::string>() : std::string();

    // Check every value before setting any, so a bad document leaves the whole node as it was.
    for (const auto& [id, parameter] : m_byId) {
        checkValueType(*parameter, values);
    }
    for (const auto& [id, parameter] : m_byId) {
        parameter->deserializeValue(values);
    }
    nodeId(nodeIdText);
}

ParameterOwner::WeakParameter ParameterOwner::forId(const std::string& id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? WeakParameter() : WeakParameter(found->second);
}

ParameterOwner::WeakParameter ParameterOwner::forIndex(std::size_t i) const
{
    return parameterForIndex(i, m_all);
}

ParameterOwner::WeakParameter ParameterOwner::visibleForIndex(std::size_t i) const
{
    return parameterForIndex(i, m_visible);
}

ParameterOwner::WeakParameter ParameterOwner::reservedForIndex(std::size_t i) const
{
    return parameterForIndex(i, m_reserved);
}

ParameterOwner::WeakParameter ParameterOwner::parameterForIndex(std::size_t i, const Parameters& list) const
{
    return i < list.size() ? WeakParameter(list[i]) : WeakParameter();
}

std::vector<ParameterOwner::WeakParameter> ParameterOwner::visible() const
{
    return weakened(m_visible);
}

std::vector<ParameterOwner::WeakParameter> ParameterOwner::reserved() const
{
    return weakened(m_reserved);
}

void ParameterOwner::nodeId(const std::string& id)
{
    for (const Parameter& parameter : m_all) {
        parameter->nodeId(id);
    }
}

void ParameterOwner::replaceParametersWithCopies()
{
    add(ParameterModelFactory().makeCopy(m_all));
}

} // namespace qoru::vael::model
