// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NodeModel.h"

#include "model/ZELTCache.h"

namespace qoru::vael::model {

namespace {

const char* const kBypassId = "bypass";
const char* const kTapId = "tapTimeBPM";

} // namespace

NodeModel::NodeModel(const nlohmann::json& node)
{
    deserialize(node);
}

void NodeModel::serialize(nlohmann::json& out) const
{
    out["TalsenId"] = talsenId_;
    out["nodeType"] = nodeType_;
    out["nodeId"] = nodeId_;
    // The parameter set writes its own key straight into `out`, beside the three ids.
    parameters_.serialize(out);
}

void NodeModel::deserialize(const nlohmann::json& node)
{
    // Read into locals first, so that a wrong type throws before any member changes. An absent
    // "nodeId" gives an empty string, but one that is present and not a string throws.
    std::string talsenId = node.at("TalsenId").get<std::string>();
    std::string nodeType = node.at("nodeType").get<std::string>();
    std::string nodeId = node.contains("nodeId") ? node.at("nodeId").get<std::string>() : std::string();
    // Last, since it is the one step that changes shared parameter objects; it changes nothing
    // when it throws.
    parameters_.deserialize(node);
    talsenId_ = std::move(talsenId);
    nodeType_ = std::move(nodeType);
    nodeId_ = std::move(nodeId);
}

bool NodeModel::isPassthru() const
{
    // Decided by the unit the node runs, not by the slot it occupies.
    return talsenId_ == kZELTPassthruTalsenID;
}

bool NodeModel::hasBypass() const
{
    return !parameters_.forId(kBypassId).expired();
}

bool NodeModel::isBypassed() const
{
    // Locking holds the parameter alive while its value is read; a null result means the node has
    // no such parameter.
    const auto bypass = parameters_.forId(kBypassId).lock();
    return bypass && bypass->valueBool();
}

bool NodeModel::hasTap() const
{
    return !parameters_.forId(kTapId).expired();
}

float NodeModel::tapTimeBPM() const
{
    const auto tap = parameters_.forId(kTapId).lock();
    return tap ? tap->valueFloat() : 0.0f;
}

void NodeModel::nodeId(const std::string& id)
{
    // The parameters carry the id too, so both must change together.
    nodeId_ = id;
    parameters_.nodeId(id);
}

} // namespace qoru::vael::model
