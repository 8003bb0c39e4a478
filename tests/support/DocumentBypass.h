// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace qoru::test {

/// The "bypass" value of every node of a preset document that has one, by node id, read straight
/// from the text (a document that does not parse gives none).
inline std::map<std::string, bool> documentBypass(const std::string& document)
{
    std::map<std::string, bool> states;
    const auto parsed = nlohmann::json::parse(document, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("audioGraph"))
        return states;
    for (const auto& node : parsed["audioGraph"].value("nodes", nlohmann::json::array())) {
        const auto parameters = node.value("dspUnitParameters", nlohmann::json::object());
        if (parameters.contains("bypass") && parameters["bypass"].is_boolean())
            states[node.value("nodeId", std::string())] = parameters["bypass"].get<bool>();
    }
    return states;
}

} // namespace qoru::test
