// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParameterOwner.h"

#include "model/ParameterMath.h"
#include "model/ParameterModelFactory.h"

#include <stdexcept>

namespace qoru::vael::model {

namespace {

// Reads values[id] the way the parameter's deserializeValue will, only to raise the same JSON
// type_error before anything has changed.
void checkValueType(const ParameterModelBase& parameter, const nlohmann::json& values)
{
    // A missing value is not an error here; the parameter's own deserializeValue() decides what to
    // do about it.
    if (!values.is_object() || !values.contains(parameter.controlId())) {
        return;
    }
    const nlohmann::json& element = values.at(parameter.controlId());
    // The converted values are thrown away; the conversions run for the exception they raise. A
    // new parameter type that reads a value needs its own case here, or its type error would
    // surface halfway through the update.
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
    m_all = list;
    // The index is built aside and assigned whole, so copies of this owner that share the old one
    // keep positions matching their own lists.
    Index index;
    for (std::size_t position = 0; position < m_all.size(); ++position) {
        // Each pointer is dereferenced, so the list must not hold empty ones.
        file(index, *m_all[position], position);
    }
    m_index.assign(std::move(index));
}

void ParameterOwner::add(const Parameter& parameter)
{
    m_all.push_back(parameter);
    // The parameter is already in the list, so its position is the new size minus 1. Earlier
    // positions stay valid because appending does not move any of them.
    file(m_index.edit(), *parameter, m_all.size() - 1);
}

// Visibility is tested first: a parameter both visible and reserved goes into visible alone, and
// one that is neither can be reached by id or by its place in the full list. The flags are read at
// this moment, so changing them later does not move a parameter between the subsets.
void ParameterOwner::file(Index& index, const ParameterModelBase& parameter, std::size_t position)
{
    index.byId[parameter.controlId()] = position;
    if (parameter.visible()) {
        index.visible.push_back(position);
    } else if (parameter.reserved()) {
        index.reserved.push_back(position);
    }
}

void ParameterOwner::serialize(nlohmann::json& node) const
{
    // Starting from an object rather than null makes an owner without parameters write {}. With
    // duplicate ids, the parameter filed last supplies the value.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [id, position] : m_index->byId) {
        m_all[position]->serializeValue(values);
    }
    node["dspUnitParameters"] = std::move(values);
}

void ParameterOwner::deserialize(const nlohmann::json& node)
{
    const char* key = nullptr;
    // The stored values win over the defaults when both keys are present, even if the stored entry
    // is null.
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
    // Read before any parameter changes, because a "nodeId" that is not a string throws.
    const std::string nodeIdText
        = node.contains("nodeId") ? node.at("nodeId").get<std::string>() : std::string();

    // Check every value before setting any, so a bad document leaves the whole node as it was.
    for (const auto& [id, position] : m_index->byId) {
        checkValueType(*m_all[position], values);
    }
    // Visits the parameters in the lookup by id, so an earlier duplicate keeps its old value,
    // whereas the node id below reaches the whole list.
    for (const auto& [id, position] : m_index->byId) {
        m_all[position]->deserializeValue(values);
    }
    nodeId(nodeIdText);
}

ParameterOwner::WeakParameter ParameterOwner::forId(const std::string& id) const
{
    const auto found = m_index->byId.find(id);
    // The weak pointer does not keep the parameter alive: it expires once the last owner drops the
    // object, for instance after replaceParametersWithCopies().
    return found == m_index->byId.end() ? WeakParameter() : WeakParameter(m_all[found->second]);
}

ParameterOwner::WeakParameter ParameterOwner::forIndex(std::size_t i) const
{
    return parameterForIndex(i, m_all);
}

ParameterOwner::WeakParameter ParameterOwner::visibleForIndex(std::size_t i) const
{
    return weakAt(m_index->visible, i);
}

ParameterOwner::WeakParameter ParameterOwner::reservedForIndex(std::size_t i) const
{
    return weakAt(m_index->reserved, i);
}

ParameterOwner::WeakParameter ParameterOwner::parameterForIndex(std::size_t i, const Parameters& list) const
{
    return i < list.size() ? WeakParameter(list[i]) : WeakParameter();
}

std::vector<ParameterOwner::WeakParameter> ParameterOwner::visible() const
{
    return weakAt(m_index->visible);
}

std::vector<ParameterOwner::WeakParameter> ParameterOwner::reserved() const
{
    return weakAt(m_index->reserved);
}

std::vector<ParameterOwner::WeakParameter> ParameterOwner::weakAt(
    const std::vector<std::size_t>& positions) const
{
    std::vector<WeakParameter> list;
    list.reserve(positions.size());
    for (const std::size_t position : positions) {
        list.emplace_back(m_all[position]);
    }
    return list;
}

ParameterOwner::WeakParameter ParameterOwner::weakAt(
    const std::vector<std::size_t>& positions, std::size_t i) const
{
    return i < positions.size() ? WeakParameter(m_all[positions[i]]) : WeakParameter();
}

void ParameterOwner::nodeId(const std::string& id)
{
    for (const Parameter& parameter : m_all) {
        // Writes into the parameter objects themselves, so other owners still sharing them see the
        // new id too. Call replaceParametersWithCopies() first when a copied node needs an id of
        // its own.
        parameter->nodeId(id);
    }
}

void ParameterOwner::replaceParametersWithCopies()
{
    // The copies carry the same ids and flags: the index stays as it is.
    m_all = ParameterModelFactory().makeCopy(m_all);
}

} // namespace qoru::vael::model
