// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/NodeObject.h"

#include <string>
#include <unordered_map>

namespace qoru::vael::ui {

// The editor's observable copy of the parameter values of the preset shown, node by node: what the
// knobs, value labels and bypass switches of the views bind to. Built by to_node_tree from every
// preset SignalChain shows; between two presets the amplifier's parameter reports are written into
// its cells (SignalChain::applyParameterChange).
//
// Copyable and movable; copies share the cells. Message thread only.
class NodeTree {
public:
    using Nodes = std::unordered_map<std::string, NodeObject>;

    NodeTree() = default;
    explicit NodeTree(Nodes nodes);

    // Throws std::runtime_error "NodeTree::nodeForId id not found!" for a node id the tree lacks.
    NodeObject& node(const std::string& nodeId);
    const NodeObject& node(const std::string& nodeId) const;
    // The node, or null for a node id the tree lacks. Never throws.
    NodeObject* findNode(const std::string& nodeId);
    const NodeObject* findNode(const std::string& nodeId) const;

    Nodes nodes;
};

} // namespace qoru::vael::ui
