// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/Device.h"
#include "model/SignalChainModel.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qoru::vael::ui::testing {

// `preset` with its amplifier node renamed "drive": a chain with nodes but none called "amp".
inline model::SignalChainModel without_amp_node(const model::SignalChainModel& preset)
{
    nlohmann::json document;
    preset.serialize(document);
    auto& graph = document["audioGraph"];
    for (auto& node : graph["nodes"])
        if (node["nodeId"] == "amp")
            node["nodeId"] = "drive";
    for (auto& hop : graph["connections"])
        for (const char* end : { "input", "output" })
            if (hop[end]["nodeId"] == "amp")
                hop[end]["nodeId"] = "drive";
    return model::SignalChainModel(document, preset.family());
}

// The node `nodeId` of a preset document as the simulated amplifier holds it; null when absent.
inline nlohmann::json node_of(const std::string& document, const std::string& nodeId)
{
    const auto parsed = nlohmann::json::parse(document);
    for (const auto& node : parsed["audioGraph"]["nodes"])
        if (node.value("nodeId", "") == nodeId)
            return node;
    return nullptr;
}

} // namespace qoru::vael::ui::testing
