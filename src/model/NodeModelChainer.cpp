// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NodeModelChainer.h"

#include "base/LogEscape.h"
#include "model/NodeModelFactory.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace qoru::vael::model {

namespace {

const char* const kPreset = NodeModelChainer::kAudioInputNodeId;

// A JSON array, or null read as no elements; anything else is the document's fault.
const nlohmann::json::array_t& arrayOrEmpty(const nlohmann::json& value, const char* key)
{
    // Static, because the function returns a reference that must outlive the call.
    static const nlohmann::json::array_t none;
    if (value.is_null()) {
        return none;
    }
    if (!value.is_array()) {
        throw std::runtime_error(
            std::string("NodeModelChainer::deserialize \"") + key + "\" is not an array");
    }
    return value.get_ref<const nlohmann::json::array_t&>();
}

// The node's "bypass" parameter moved to on (1) or off (0); a node without one cannot be bypassed.
void setBypass(const NodeModel& node, bool bypass)
{
    const auto parameter = node.parameters().forId("bypass").lock();
    if (!parameter) {
        throw std::runtime_error("NodeModelChainer::bypassNode node not found");
    }
    parameter->normalizedValue(bypass ? 1.0 : 0.0);
}

// Reads the lane number of one end of a connection. The type is checked first because the JSON
// library would otherwise convert silently, turning 1.5 into 1.
std::int64_t laneIndex(const nlohmann::json& end)
{
    const nlohmann::json& index = end.at("index");
    if (!index.is_number_integer()) {
        throw std::runtime_error("NodeModelChainer::deserialize connection index is not an integer");
    }
    return index.get<std::int64_t>();
}

} // namespace

// Writes the nodes in chain order and links each to the one before it, beginning at the input id
// and ending at the output id. Every hop takes two connections, one per lane, so three nodes give
// 4 hops and 8 connections.
void NodeModelChainer::serialize(nlohmann::json& out) const
{
    // Both start as null and become arrays at the first push_back. An empty chain therefore writes
    // "nodes" as null, which deserialize reads as no elements, while "connections" still gets the
    // two lanes of the direct hop.
    nlohmann::json nodes;
    nlohmann::json connections;
    std::string previous = kAudioInputNodeId;
    for (const NodeModel& node : nodes_) {
        nlohmann::json object = nlohmann::json::object();
        node.serialize(object);
        nodes.push_back(std::move(object));
        serializeConnection(connections, previous, node.nodeId());
        previous = node.nodeId();
    }
    serializeConnection(connections, previous, kAudioOutputNodeId);
    out["nodes"] = std::move(nodes);
    out["connections"] = std::move(connections);
}

// Appends one hop as two connections, lanes 0 and 1. The "input" end names the node the signal
// comes from and "output" the node it goes to; deserialize relies on the same orientation.
void NodeModelChainer::serializeConnection(
    nlohmann::json& connections, const std::string& source, const std::string& destination)
{
    for (int lane = 0; lane < 2; ++lane) {
        connections.push_back({ { "input", { { "index", lane }, { "nodeId", source } } },
            { "output", { { "index", lane }, { "nodeId", destination } } } });
    }
}

// Works in three stages: builds the nodes by id, collects the hops between them, then orders the
// nodes by following the hops from "preset". The order of "nodes" has no influence, and a node
// that no hop leads to is left out. All work is done on locals, so nodes_ keeps its old content
// when anything throws.
void NodeModelChainer::deserialize(const nlohmann::json& audioGraph, interface::Device family)
{
    std::map<std::string, NodeModel> byId;
    for (const nlohmann::json& object : arrayOrEmpty(audioGraph.at("nodes"), "nodes")) {
        NodeModel node = NodeModelFactory::instance().create(object, family);
        // Copied out before the node is moved, since nodeId() returns a reference into it.
        std::string id = node.nodeId();
        // When two nodes carry the same id, the later one wins.
        byId.insert_or_assign(std::move(id), std::move(node));
    }
    const auto& connections = arrayOrEmpty(audioGraph.at("connections"), "connections");

    // The hops, lane 0 only (lane 1 repeats it), checked once so that the passes below can only
    // fail by not reaching a hop.
    struct Hop {
        std::string source;
        std::string destination;
    };
    std::vector<Hop> hops;
    for (const nlohmann::json& connection : connections) {
        // Only the index of the "input" end is looked at. A lane 1 entry is skipped before its
        // node ids are read.
        if (laneIndex(connection.at("input")) == 1) {
            continue;
        }
        Hop hop { connection.at("input").at("nodeId").get<std::string>(),
            connection.at("output").at("nodeId").get<std::string>() };
        // "preset" stands for the ends of the chain and is not looked up among the nodes. Checking
        // the other ids here guarantees that byId.at() below finds its node.
        for (const std::string* id : { &hop.source, &hop.destination }) {
            if (*id != kPreset && byId.find(*id) == byId.end()) {
                throw std::runtime_error(
                    "NodeModelChainer::deserialize connection names unknown node \"" + *id + "\"");
            }
        }
        hops.push_back(std::move(hop));
    }

    Nodes chain;
    // Serves both as a membership test and to find the insertion point. Each insert may invalidate
    // iterators into `chain`, so positions are looked up afresh for every hop.
    const auto placed = [&chain](const std::string& id) {
        return std::find_if(
            chain.begin(), chain.end(), [&id](const NodeModel& n) { return n.nodeId() == id; });
    };
    // One pass places every hop whose source is already placed; hops listed from the output
    // backwards need further passes. Each pass that leaves a hop unresolved must place a node, and
    // there are finitely many, so a pass that places nothing means the graph cannot be resolved.
    for (;;) {
        // Example: with the hops B to preset, A to B, preset to A, the first pass cannot place B
        // because A is missing, then places A. The second pass puts B after A and finds nothing
        // unresolved. Without any hops the first pass ends the loop with an empty chain.
        bool resolved = true;
        bool placedAny = false;
        for (const Hop& hop : hops) {
            if (hop.source == kPreset) {
                // A hop from "preset" to "preset" is the empty chain's only hop.
                if (hop.destination != kPreset && placed(hop.destination) == chain.end()) {
                    // Goes to the front, as nothing precedes the first node. If "preset" feeds two
                    // nodes, the one placed later comes first.
                    chain.insert(chain.begin(), byId.at(hop.destination));
                    placedAny = true;
                }
                continue;
            }
            // A hop to the output places nothing, so its source need not be placed yet.
            if (hop.destination == kPreset) {
                continue;
            }
            const auto source = placed(hop.source);
            if (source == chain.end()) {
                resolved = false;
            } else if (placed(hop.destination) == chain.end()) {
                // Directly behind its source, ahead of nodes already placed there: A to B followed
                // by A to C gives A, C, B.
                chain.insert(source + 1, byId.at(hop.destination));
                placedAny = true;
            }
        }
        if (resolved) {
            break;
        }
        // Reached, for example, when A and B feed only each other, so that neither is ever reached
        // from "preset".
        if (!placedAny) {
            throw std::runtime_error(
                "NodeModelChainer::deserialize connections do not form a chain from \"preset\"");
        }
    }
    nodes_.swap(chain);
}

const NodeModel& NodeModelChainer::nodeModelForIndex(std::size_t index) const
{
    if (index >= nodes_.size()) {
        throw std::runtime_error("NodeModelChainer::nodeModelForIndex out of bounds");
    }
    return nodes_[index];
}

const NodeModel& NodeModelChainer::nodeModelForId(const std::string& nodeId) const
{
    const auto found = findByNodeId(nodeId);
    if (found == nodes_.end()) {
        throw std::runtime_error("NodeModelChainer::nodeModelForId not found");
    }
    return *found;
}

bool NodeModelChainer::nodeModelExistsForId(const std::string& nodeId) const
{
    return findByNodeId(nodeId) != nodes_.end();
}

// Gives the first node with the id, or the end iterator; the other lookups by id build on it.
NodeModelChainer::const_iterator NodeModelChainer::findByNodeId(const std::string& nodeId) const
{
    return std::find_if(
        nodes_.begin(), nodes_.end(), [&nodeId](const NodeModel& node) { return node.nodeId() == nodeId; });
}

// Turns the const lookup into a mutable iterator by its offset from the start. An unknown id gives
// the offset of the end, so callers compare with nodes_.end().
NodeModelChainer::iterator NodeModelChainer::findMutable(const std::string& nodeId)
{
    return nodes_.begin() + (findByNodeId(nodeId) - nodes_.cbegin());
}

const NodeModel& NodeModelChainer::ampNodeModel() const
{
    const auto found
        = std::find_if(nodes_.begin(), nodes_.end(), [](const NodeModel& n) { return n.isAmpNode(); });
    if (found == nodes_.end()) {
        throw std::runtime_error("NodeModelChainer::ampNodeModel not found");
    }
    return *found;
}

// Copies the nodes ahead of the first amp node. Without an amp node the search stops at the end
// and the whole chain is returned. The copies share their parameter objects with the chain.
NodeModelChainer::Nodes NodeModelChainer::preAmpChain() const
{
    const auto amp
        = std::find_if(nodes_.begin(), nodes_.end(), [](const NodeModel& n) { return n.isAmpNode(); });
    return Nodes(nodes_.begin(), amp);
}

// Copies the nodes behind the first amp node, leaving out further amp nodes. Without an amp node
// the result is empty; the early return also keeps `amp + 1` from stepping past the end.
NodeModelChainer::Nodes NodeModelChainer::postAmpChain() const
{
    auto amp = std::find_if(nodes_.begin(), nodes_.end(), [](const NodeModel& n) { return n.isAmpNode(); });
    Nodes result;
    if (amp == nodes_.end()) {
        return result;
    }
    std::copy_if(
        amp + 1, nodes_.end(), std::back_inserter(result), [](const NodeModel& n) { return !n.isAmpNode(); });
    return result;
}

void NodeModelChainer::pushBack(const NodeModel& node)
{
    nodes_.push_back(node);
}

void NodeModelChainer::pushFront(const NodeModel& node)
{
    nodes_.insert(nodes_.begin(), node);
}

void NodeModelChainer::insert(std::size_t position, const NodeModel& node)
{
    // A position equal to the size is allowed and appends.
    if (position > nodes_.size()) {
        throw std::runtime_error("NodeModelChainer::insert out of bounds");
    }
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(position), node);
}

void NodeModelChainer::insertBefore(const std::string& nodeId, const NodeModel& node)
{
    const auto found = findMutable(nodeId);
    if (found == nodes_.end()) {
        throw std::runtime_error("NodeModelChainer::insertBefore - node not found!");
    }
    nodes_.insert(found, node);
}

void NodeModelChainer::insertAfter(const std::string& nodeId, const NodeModel& node)
{
    const auto found = findMutable(nodeId);
    if (found == nodes_.end()) {
        throw std::runtime_error("NodeModelChainer::insertAfter - node not found!");
    }
    nodes_.insert(found + 1, node);
}

// An unknown id is ignored here, whereas insertBefore and insertAfter throw. The new node keeps
// its own node id, so the chain may no longer answer to `nodeId` afterwards.
void NodeModelChainer::replaceNode(const std::string& nodeId, const NodeModel& node)
{
    const auto found = findMutable(nodeId);
    if (found == nodes_.end()) {
        return;
    }
    SPDLOG_DEBUG(
        "*** NodeModelChainer::replaceNode {} : {}", log_escape(node.talsenId()), log_escape(nodeId));
    *found = node;
}

void NodeModelChainer::deleteNode(const std::string& nodeId)
{
    const auto found = findMutable(nodeId);
    if (found != nodes_.end()) {
        nodes_.erase(found);
    }
}

// `target` counts positions as they are before the node is taken out, and the size itself means
// the end. With A B C D, move(0, 3) gives B C A D and move(3, 1) gives A D B C. A target of
// `source` or `source + 1` leaves the order as it was.
void NodeModelChainer::move(std::size_t source, std::size_t target)
{
    if (source >= nodes_.size() || target > nodes_.size()) {
        throw std::runtime_error("NodeModelChainer::move out of bounds");
    }
    NodeModel node = nodes_[source];
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(source));
    // Taking the node out shifts everything behind it down by one, so a target further back must
    // shift too.
    const std::size_t at = source < target ? target - 1 : target;
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
}

void NodeModelChainer::bypassNode(const std::string& nodeId, bool bypass)
{
    const auto found = findByNodeId(nodeId);
    if (found == nodes_.end()) {
        throw std::runtime_error("NodeModelChainer::bypassNode node not found");
    }
    // The const lookup is enough, because the value lives in a parameter object outside the node.
    // Copies of the node that share that object change with it.
    setBypass(*found, bypass);
}

void NodeModelChainer::bypassNode(std::size_t index, bool bypass)
{
    if (index >= nodes_.size()) {
        throw std::runtime_error("NodeModelChainer::bypassNode node out of bounds");
    }
    setBypass(nodes_[index], bypass);
}

void NodeModelChainer::clearAllBypass()
{
    for (const NodeModel& node : nodes_) {
        // Nodes without a "bypass" parameter are passed over here, while bypassNode throws for
        // them.
        if (const auto parameter = node.parameters().forId("bypass").lock()) {
            parameter->normalizedValue(0.0);
        }
    }
}

// Detaches every node from the chains it was copied from or to, so that later value changes stay
// within this chain.
void NodeModelChainer::replaceParametersWithCopies()
{
    for (NodeModel& node : nodes_) {
        node.replaceParametersWithCopies();
    }
}

} // namespace qoru::vael::model
