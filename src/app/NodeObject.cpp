// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NodeObject.h"

#include <stdexcept>
#include <utility>

namespace qoru::vael::ui {

// Finds a node's parameters by control id and treats the bypass state as one of them. Every lookup
// ends in the const findParameter, and its callers decide whether a missing id throws, is ignored
// or comes back as null.
NodeObject::NodeObject(std::string id_, bool bypassed, Parameters parameters_)
    : id(std::move(id_))
    , parameters(std::move(parameters_))
{
    // Must follow the move into `parameters`, since it looks the cell up there; the bool replaces
    // whatever value the parameter arrived with.
    bypassValue(bypassed);
}

ParameterValueObject& NodeObject::parameter(const std::string& controlId)
{
    // The cast only removes the const that as_const added; this object is not const here.
    return const_cast<ParameterValueObject&>(std::as_const(*this).parameter(controlId));
}

const ParameterValueObject& NodeObject::parameter(const std::string& controlId) const
{
    if (const auto* found = findParameter(controlId))
        return *found;
    throw std::runtime_error("NodeObject::paramterForId id not found!");
}

ParameterValueObject* NodeObject::findParameter(const std::string& controlId)
{
    return const_cast<ParameterValueObject*>(std::as_const(*this).findParameter(controlId));
}

const ParameterValueObject* NodeObject::findParameter(const std::string& controlId) const
{
    const auto found = parameters.find(controlId);
    return found == parameters.end() ? nullptr : &found->second;
}

juce::Value NodeObject::bypassValue() const
{
    if (const auto* bypass = findParameter(bypassId))
        return bypass->value;
    throw std::runtime_error("NodeObject::bypass id not found!");
}

void NodeObject::bypassValue(bool bypassed)
{
    if (auto* bypass = findParameter(bypassId))
        bypass->value = bypassed;
}

} // namespace qoru::vael::ui
