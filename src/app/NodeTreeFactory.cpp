// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NodeTreeFactory.h"

#include "model/NodeModel.h"
#include "model/SignalChainModel.h"

#include <utility>

namespace qoru::vael::ui {

namespace {

// Builds the tree of bindable values from a preset model. to_node_tree takes the chain in three
// parts, parseNodes makes one object per node id, and parseNode fills each one's parameters
// through add_parameters. Where ids repeat, the rule differs by level: within one part the later
// entry wins, between parts the earlier merged one does.
void add_parameters(NodeObject::Parameters& into, const std::string& nodeId,
    const std::vector<model::ParameterOwner::WeakParameter>& parameters)
{
    for (const auto& weak : parameters) {
        // Locking keeps the parameter alive while it is read; one that no longer exists is
        // skipped.
        const auto parameter = weak.lock();
        if (!parameter)
            continue;
        into.insert_or_assign(parameter->controlId(),
            ParameterValueObject(nodeId, parameter->controlId(), parameter->normalizedValue(),
                juce::String::fromUTF8(parameter->displayValueString().c_str())));
    }
}

} // namespace

NodeObject::Parameters parseNode(const model::NodeModel& node)
{
    NodeObject::Parameters parameters;
    add_parameters(parameters, node.nodeId(), node.parameters().visible());
    add_parameters(parameters, node.nodeId(), node.parameters().reserved());
    return parameters;
}

std::unordered_map<std::string, NodeObject> parseNodes(const std::vector<model::NodeModel>& nodes)
{
    std::unordered_map<std::string, NodeObject> objects;
    // The constructor writes isBypassed() over the value parseNode read for the "bypass"
    // parameter.
    for (const auto& node : nodes)
        objects.insert_or_assign(
            node.nodeId(), NodeObject(node.nodeId(), node.isBypassed(), parseNode(node)));
    return objects;
}

NodeTree to_node_tree(const model::SignalChainModel& preset)
{
    const auto& chain = preset.nodeModelChainer();
    // Must come before ampNodeModel(), which throws when there is no amplifier node.
    if (chain.size() == 0)
        return {};
    // The amplifier node first: without one this throws before anything is built.
    auto amp = parseNodes({ chain.ampNodeModel() });
    auto tree = parseNodes(chain.preAmpChain());
    // merge keeps entries already present, so for a shared id a pre-amp node beats the amplifier
    // node, and both beat a post-amp one.
    tree.merge(amp);
    tree.merge(parseNodes(chain.postAmpChain()));
    return NodeTree(std::move(tree));
}

} // namespace qoru::vael::ui
