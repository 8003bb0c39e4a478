// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NodeTree.h"

#include <stdexcept>
#include <utility>

namespace qoru::vael::ui {

// Holds the nodes by id, with one lookup that throws and one that returns null, both resting on
// the const findNode.
NodeTree::NodeTree(Nodes nodes_)
    : nodes(std::move(nodes_))
{
}

NodeObject& NodeTree::node(const std::string& nodeId)
{
    return const_cast<NodeObject&>(std::as_const(*this).node(nodeId));
}

const NodeObject& NodeTree::node(const std::string& nodeId) const
{
    if (const auto* found = findNode(nodeId))
        return *found;
    throw std::runtime_error("NodeTree::nodeForId id not found!");
}

NodeObject* NodeTree::findNode(const std::string& nodeId)
{
    return const_cast<NodeObject*>(std::as_const(*this).findNode(nodeId));
}

const NodeObject* NodeTree::findNode(const std::string& nodeId) const
{
    const auto found = nodes.find(nodeId);
    // The pointer leads into the map itself: adding other nodes leaves it valid, erasing this node
    // or replacing the map may not.
    return found == nodes.end() ? nullptr : &found->second;
}

} // namespace qoru::vael::ui
