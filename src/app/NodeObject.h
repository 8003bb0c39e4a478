// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ParameterValueObject.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <unordered_map>

namespace qoru::vael::ui {

// One node of the preset shown: its id and its parameters by control id. Copies share the
// parameters' cells (ParameterValueObject). Message thread only.
class NodeObject {
public:
    using Parameters = std::unordered_map<std::string, ParameterValueObject>;

    // The control id of the parameter that holds a node's bypass state.
    static constexpr const char* bypassId = "bypass";

    // Takes the id and the parameters, then writes `bypassed` into the "bypass" parameter's value
    // (bypassValue(bool)).
    NodeObject(std::string id, bool bypassed, Parameters parameters);

    // Throws std::runtime_error "NodeObject::paramterForId id not found!" for a control id the node
    // lacks.
    ParameterValueObject& parameter(const std::string& controlId);
    const ParameterValueObject& parameter(const std::string& controlId) const;
    // The parameter, or null for a control id the node lacks. Never throws.
    ParameterValueObject* findParameter(const std::string& controlId);
    const ParameterValueObject* findParameter(const std::string& controlId) const;

    // A cell that refers to the "bypass" parameter's value (true: bypassed). Throws
    // std::runtime_error "NodeObject::bypass id not found!" for a node without a bypass.
    juce::Value bypassValue() const;
    // Sets the "bypass" parameter's value to `bypassed` (a bool); nothing for a node without one.
    void bypassValue(bool bypassed);

    // The node id ("amp", "stomp", "mod", "delay", "reverb").
    std::string id;
    Parameters parameters;
};

} // namespace qoru::vael::ui
