// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/NodeObject.h"
#include "app/NodeTree.h"

#include <unordered_map>
#include <vector>

namespace qoru::vael::model {
class NodeModel;
class SignalChainModel;
} // namespace qoru::vael::model

namespace qoru::vael::ui {

// The node tree of `preset`: one NodeObject per node id, each with the node's visible and reserved
// parameters at their current knob position and display text. An empty chain gives an empty tree;
// a chain with nodes but no "amp" node throws std::runtime_error "NodeModelChainer::ampNodeModel not
// found". Reads the preset only. Any thread (the tree is then handed to the message thread).
NodeTree to_node_tree(const model::SignalChainModel& preset);

// The objects of `nodes` by node id, in order: a later node with the same id replaces an earlier
// one.
std::unordered_map<std::string, NodeObject> parseNodes(const std::vector<model::NodeModel>& nodes);

// The parameters of `node` by control id: the visible ones, then the reserved ones, so a reserved
// parameter replaces a visible one with the same control id.
NodeObject::Parameters parseNode(const model::NodeModel& node);

} // namespace qoru::vael::ui
