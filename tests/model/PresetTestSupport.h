// SPDX-License-Identifier: GPL-3.0-or-later
// Documents shared by the node, chain and preset suites: the embedded empty presets as JSON and a
// small way to change one key of a copy.
#pragma once

#include "device_types/Device.h"
#include "model/EmbeddedDeviceData.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qoru::vael::model::test {

inline nlohmann::json emptyBrantorDocument()
{
    return nlohmann::json::parse(presets::vx::brantor::EmptyPreset);
}

inline nlohmann::json emptyDravikDocument()
{
    return nlohmann::json::parse(presets::vx::dravik::EmptyPreset);
}

/// The node ids of a chain in order.
template <typename Chain> std::vector<std::string> nodeIds(const Chain& chain)
{
    std::vector<std::string> ids;
    for (const auto& node : chain) {
        ids.push_back(node.nodeId());
    }
    return ids;
}

/// One index-0 hop and its index-1 twin, as a document lists them.
inline nlohmann::json hop(const std::string& from, const std::string& to)
{
    nlohmann::json list = nlohmann::json::array();
    for (int lane = 0; lane < 2; ++lane) {
        list.push_back({ { "input", { { "index", lane }, { "nodeId", from } } },
            { "output", { { "index", lane }, { "nodeId", to } } } });
    }
    return list;
}

/// The connections of the hops through `ids` from "preset" back to "preset".
inline nlohmann::json chainConnections(const std::vector<std::string>& ids)
{
    nlohmann::json list = nlohmann::json::array();
    std::string previous = "preset";
    for (const std::string& id : ids) {
        for (auto& c : hop(previous, id)) {
            list.push_back(c);
        }
        previous = id;
    }
    for (auto& c : hop(previous, "preset")) {
        list.push_back(c);
    }
    return list;
}

} // namespace qoru::vael::model::test
