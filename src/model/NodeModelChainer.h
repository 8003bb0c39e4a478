// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializableWithDevice.h"
#include "model/NodeModel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qoru::vael::model {

/// The ordered chain of a preset's nodes, from the preset's input to its output, held by value.
///
/// Written and read as the preset document's "audioGraph": {"nodes": [node objects],
/// "connections": [hops]}. A hop is two connections {"input": {"index", "nodeId"}, "output":
/// {"index", "nodeId"}}, index 0 and 1 for the two stereo lanes; "input" is the upstream end. The
/// preset's own ends are named "preset". Reading rebuilds the order from the index-0 hops, whatever
/// order the document lists them in.
///
/// Node ids given to the operations are matched exactly, first match wins; positions count from 0.
/// Operations throw std::runtime_error with fixed messages and leave the chain unchanged when they
/// do. No locking: one thread at a time.
class NodeModelChainer : public qoru::ISerializableWithDevice {
public:
    using Nodes = std::vector<NodeModel>;
    using const_iterator = Nodes::const_iterator;

    static constexpr const char* kAudioInputNodeId = "preset";
    static constexpr const char* kAudioOutputNodeId = "preset";

    NodeModelChainer() = default;
    NodeModelChainer(const NodeModelChainer&) = default;
    NodeModelChainer& operator=(const NodeModelChainer&) = default;
    ~NodeModelChainer() override = default;

    /// Sets "nodes" (null for an empty chain) and "connections" (2 per hop, n + 1 hops) on `out`.
    void serialize(nlohmann::json& out) const override;
    /// Replaces the chain with the one `audioGraph` describes, nodes built for `family`. Throws the
    /// JSON library's errors for missing keys and wrong types, and std::runtime_error naming the
    /// fault for a graph that does not form one chain from "preset" to "preset" (a hop from or to
    /// a node "nodes" lacks, a hop from a node no hop reaches, a node reached twice). The chain is
    /// unchanged when it throws.
    void deserialize(const nlohmann::json& audioGraph, interface::Device family) override;

    std::size_t size() const { return nodes_.size(); }
    const_iterator begin() const { return nodes_.begin(); }
    const_iterator end() const { return nodes_.end(); }

    const NodeModel& nodeModelForIndex(std::size_t index) const;
    const NodeModel& nodeModelForId(const std::string& nodeId) const;
    bool nodeModelExistsForId(const std::string& nodeId) const;
    /// The position of the node, or end().
    const_iterator findByNodeId(const std::string& nodeId) const;
    /// The first amplifier node.
    const NodeModel& ampNodeModel() const;
    /// Copies of the nodes before the first amplifier node (all nodes when there is none).
    Nodes preAmpChain() const;
    /// Copies of the non-amplifier nodes after the first amplifier node.
    Nodes postAmpChain() const;

    void pushBack(const NodeModel& node);
    void pushFront(const NodeModel& node);
    /// Inserts before `position` (appends when position is size()). Throws for position > size().
    void insert(std::size_t position, const NodeModel& node);
    void insertBefore(const std::string& nodeId, const NodeModel& node);
    void insertAfter(const std::string& nodeId, const NodeModel& node);
    /// Overwrites the named node with a copy of `node`; nothing when there is no such node.
    void replaceNode(const std::string& nodeId, const NodeModel& node);
    /// Removes the named node; nothing when there is no such node.
    void deleteNode(const std::string& nodeId);
    /// Moves the node at `source` in front of the node that was at `target` before the move
    /// (target == size() moves it to the end).
    void move(std::size_t source, std::size_t target);
    void bypassNode(const std::string& nodeId, bool bypass);
    void bypassNode(std::size_t index, bool bypass);
    void clearAllBypass();
    void replaceParametersWithCopies();

private:
    using iterator = Nodes::iterator;
    iterator findMutable(const std::string& nodeId);
    static void serializeConnection(
        nlohmann::json& connections, const std::string& source, const std::string& destination);

    Nodes nodes_;
};

} // namespace qoru::vael::model
