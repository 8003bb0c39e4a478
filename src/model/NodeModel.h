// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializable.h"
#include "model/NodeInfoModel.h"
#include "model/ParameterOwner.h"

#include <string>

namespace qoru::vael::model {

/// The node id of the amplifier slot of a chain.
inline constexpr const char* kZELTAmpKey = "amp";

/// One DSP node of a preset's chain: the unit it runs (unit id), the slot it occupies (node id,
/// such as "amp" or "reverb"), the unit's display information and the node's own parameters.
///
/// Node object of a preset document: {"TalsenId", "nodeType", "nodeId", "dspUnitParameters"}.
/// Nodes are built by NodeModelFactory, which fills the parameters, info and tap parameter from the
/// unit's definition; the info is never read from or written to a preset.
///
/// Copying a node shares its parameter objects with the original (both sets point at the same
/// objects); replaceParametersWithCopies() gives a node its own. Plain value, no locking.
class NodeModel : public qoru::ISerializable {
public:
    NodeModel() = default;
    /// deserialize() on an empty node (which then has no parameters to read values into).
    explicit NodeModel(const nlohmann::json& node);
    NodeModel(const NodeModel&) = default;
    NodeModel& operator=(const NodeModel&) = default;
    ~NodeModel() override = default;

    /// Sets "TalsenId", "nodeType", "nodeId" and "dspUnitParameters" on `out`.
    void serialize(nlohmann::json& out) const override;
    /// Reads "TalsenId" and "nodeType" (required strings), "nodeId" (optional, empty when absent)
    /// and the parameter values (see ParameterOwner::deserialize). Throws the JSON library's errors
    /// or the parameter set's runtime_error; the node is unchanged when it throws.
    void deserialize(const nlohmann::json& node) override;

    const std::string& talsenId() const { return talsenId_; }
    const std::string& nodeType() const { return nodeType_; }
    const std::string& nodeId() const { return nodeId_; }
    const std::string& tapParameter() const { return tapParameter_; }
    const std::string& displayName() const { return info_.displayName(); }
    const NodeInfoModel& infoModel() const { return info_; }
    const ParameterOwner& parameters() const { return parameters_; }

    bool isAmpNode() const { return nodeId_ == kZELTAmpKey; }
    bool isPassthru() const;
    bool hasBypass() const;
    /// The "bypass" parameter's value; false without one.
    bool isBypassed() const;
    bool hasTap() const;
    /// The "tapTimeBPM" parameter's value in beats per minute; 0 without one.
    float tapTimeBPM() const;

    /// Sets the node id on the node and on every parameter.
    void nodeId(const std::string& id);

    /// Gives the node its own copies of its parameters, shared with no other node.
    void replaceParametersWithCopies() { parameters_.replaceParametersWithCopies(); }

private:
    friend class NodeModelFactory;

    std::string nodeType_;
    std::string nodeId_;
    std::string talsenId_;
    NodeInfoModel info_;
    std::string tapParameter_;
    ParameterOwner parameters_;
};

} // namespace qoru::vael::model
