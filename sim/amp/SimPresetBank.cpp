// SPDX-License-Identifier: GPL-3.0-or-later
#include "amp/SimPresetBank.h"

#include "model/EmbeddedDeviceData.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace qoru::sim {

namespace {

using nlohmann::json;

// Keeps presets as JSON text and does each document edit as a round trip: parse, change the tree,
// write compact text. The edits and queries are static and work on the document passed in, so an
// edit reaches a slot only when the caller stores the result with set(). Shifting and swapping
// move whole slots, while slotAfterShift and slotAfterSwap apply the same moves to a slot number,
// so a caller can follow one preset. Empty presets, factory presets and unit defaults come from
// embedded tables of two families; each model other than DravikVX25 uses the Brantor ones.
bool isDravik(AmpModel model)
{
    return model == AmpModel::DravikVX25;
}

// Malformed text yields a discarded value instead of an exception. Valid JSON that is not an
// object, such as an array, is refused too, because the callers look up keys by name.
std::optional<json> parse(const std::string& document)
{
    json parsed = json::parse(document, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

// The document as compact text. A name or text value cut inside a multi-byte character arrives as bytes
// that are no UTF-8; they become U+FFFD instead of failing the command (and the writer's thread).
std::string compact(const json& document)
{
    // The json type keeps object keys sorted, so an edited document can differ from its source in
    // key order and spacing as well as in the edited value.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The node object with `nodeId` in the document's audio graph, or null.
json* findNode(json& document, const std::string& nodeId)
{
    auto graph = document.find("audioGraph");
    if (graph == document.end() || !graph->is_object())
        return nullptr;
    auto nodes = graph->find("nodes");
    if (nodes == graph->end() || !nodes->is_array())
        return nullptr;
    // The first match wins when ids repeat. The pointer leads into the caller's tree and is good
    // only while that tree lives unchanged.
    for (auto& node : *nodes)
        if (node.is_object() && node.value("nodeId", std::string()) == nodeId)
            return &node;
    return nullptr;
}

// The document with `edit` applied to its node `nodeId`, or nothing when it does not parse or has no
// such node.
template <typename Edit>
std::optional<std::string> withNode(const std::string& document, const std::string& nodeId, Edit edit)
{
    auto parsed = parse(document);
    if (!parsed)
        return std::nullopt;
    json* node = findNode(*parsed, nodeId);
    if (!node)
        return std::nullopt;
    // The edit works through the pointer into the parsed tree, so writing that tree out afterwards
    // includes the change.
    edit(*node);
    return compact(*parsed);
}

// Unit id -> default parameters, per family, read once from the embedded unit definitions.
using DefaultsTable = std::map<std::string, json>;

DefaultsTable readDefaults(const char* const* list, int count)
{
    DefaultsTable table;
    for (int i = 0; i < count; ++i) {
        const json unit = json::parse(list[i], nullptr, false);
        // Entries that do not parse or have no id are skipped, so they later count as unknown
        // units. A unit without defaults is still listed, with an empty object, and a repeated id
        // keeps the last entry.
        if (unit.is_discarded() || !unit.contains("TalsenId"))
            continue;
        table[unit["TalsenId"].get<std::string>()] = unit.value("defaultDspUnitParameters", json::object());
    }
    return table;
}

// The first call parses the lists of both families, whichever model is asked for. Initialisation
// of local statics is thread-safe, and the returned reference stays good for the rest of the run.
const DefaultsTable& defaultsOf(AmpModel model)
{
    static const DefaultsTable brantor = readDefaults(
        zelt::vx::brantor::DspUnitDataBrantorVXList, zelt::vx::brantor::kDspUnitDataBrantorVXCount);
    static const DefaultsTable dravik = readDefaults(
        zelt::vx::dravik::DspUnitDataDravikVXList, zelt::vx::dravik::kDspUnitDataDravikVXCount);
    return isDravik(model) ? dravik : brantor;
}

} // namespace

SimPresetBank::SimPresetBank(AmpModel model, PresetFill fill)
    : model_(model)
{
    const std::string empty = emptyPreset(model);
    // A factory fill needs at least 60 presets in the family's table, otherwise factoryPreset
    // throws and construction fails.
    for (int slot = 0; slot < slotCount; ++slot)
        slots_[static_cast<std::size_t>(slot)]
            = fill == PresetFill::Factory ? factoryPreset(model, slot) : empty;
}

int SimPresetBank::factoryPresetCount(AmpModel model)
{
    return isDravik(model) ? presets::vx::dravik::kPresetDataDravikVXCount
                           : presets::vx::brantor::kPresetDataBrantorVXCount;
}

std::string SimPresetBank::factoryPreset(AmpModel model, int index)
{
    if (index < 0 || index >= factoryPresetCount(model))
        throw std::out_of_range("SimPresetBank::factoryPreset index out of range");
    return isDravik(model) ? presets::vx::dravik::PresetDataDravikVXList[index]
                           : presets::vx::brantor::PresetDataBrantorVXList[index];
}

std::string SimPresetBank::emptyPreset(AmpModel model)
{
    return isDravik(model) ? presets::vx::dravik::EmptyPreset : presets::vx::brantor::EmptyPreset;
}

void SimPresetBank::clear(int slot)
{
    set(slot, emptyPreset(model_));
}

void SimPresetBank::swap(int a, int b)
{
    // Both at() calls check their slot before anything moves, so a bad slot number throws and
    // leaves the bank unchanged.
    std::swap(slots_.at(static_cast<std::size_t>(a)), slots_.at(static_cast<std::size_t>(b)));
}

void SimPresetBank::shift(int from, int to)
{
    if (!isValidSlot(from) || to < 0 || to > slotCount)
        throw std::out_of_range("SimPresetBank::shift slot out of range");
    if (from == to)
        return;
    // With slots A B C D E F, shift(2, 5) gives A B D E C F and shift(5, 2) gives A B F C D E. A
    // target of 60 puts the preset in slot 59.
    const auto begin = slots_.begin();
    // A rotation of the range between the two slots is exactly "take out, close the gap, insert".
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
}

int SimPresetBank::slotAfterShift(int slot, int from, int to)
{
    // The shift itself, on the slot numbers.
    std::array<int, slotCount> order {};
    for (int i = 0; i < slotCount; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // Arguments that shift() would refuse with an exception give the slot back unchanged here.
    if (!isValidSlot(slot) || !isValidSlot(from) || to < 0 || to > slotCount || from == to)
        return slot;
    const auto begin = order.begin();
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
    // The position at which the old number now stands is the new slot. For shift(2, 5) the order
    // becomes 0 1 3 4 2 5, so slot 2 is now 4 and slot 3 is now 2. The search succeeds because the
    // order still holds each valid slot once.
    return static_cast<int>(std::find(order.begin(), order.end(), slot) - order.begin());
}

int SimPresetBank::slotAfterSwap(int slot, int a, int b)
{
    return slot == a ? b : slot == b ? a : slot;
}

std::optional<std::string> SimPresetBank::withName(const std::string& document, const std::string& name)
{
    auto parsed = parse(document);
    // Only the info object has to exist; a missing displayName is added.
    if (!parsed || !parsed->contains("info") || !(*parsed)["info"].is_object())
        return std::nullopt;
    (*parsed)["info"]["displayName"] = name;
    return compact(*parsed);
}

std::optional<std::string> SimPresetBank::withParameter(
    const std::string& document, const std::string& nodeId, const std::string& parameterId, const json& value)
{
    return withNode(document, nodeId, [&](json& node) {
        // A missing key is inserted as null and then turned into an object, so a node without
        // parameters gains them instead of failing the edit. The parameter id is not checked
        // against the unit.
        json& parameters = node["dspUnitParameters"];
        if (!parameters.is_object())
            parameters = json::object();
        parameters[parameterId] = value;
    });
}

std::optional<std::string> SimPresetBank::withUnit(
    const std::string& document, const std::string& nodeId, const std::string& unitId, const json& parameters)
{
    return withNode(document, nodeId, [&](json& node) {
        node["TalsenId"] = unitId;
        // The whole object is replaced, so no value of the previous unit survives, its bypass
        // state included, unless the new parameters carry it.
        node["dspUnitParameters"] = parameters;
    });
}

std::string SimPresetBank::nameOf(const std::string& document)
{
    const auto parsed = parse(document);
    if (!parsed)
        return {};
    const auto info = parsed->find("info");
    if (info == parsed->end() || !info->is_object())
        return {};
    const auto name = info->find("displayName");
    // A name that is not a string counts as none, so the caller cannot tell a missing name from an
    // empty one.
    return name != info->end() && name->is_string() ? name->get<std::string>() : std::string();
}

namespace {

// The nodes of a document's audio graph, or null.
const json* nodesOf(const json& document)
{
    const auto graph = document.find("audioGraph");
    if (graph == document.end() || !graph->is_object())
        return nullptr;
    const auto nodes = graph->find("nodes");
    return nodes != graph->end() && nodes->is_array() ? &*nodes : nullptr;
}

// The node's "bypass" parameter, when it has one that is a bool.
std::optional<bool> bypassOf(const json& node)
{
    if (!node.is_object())
        return std::nullopt;
    const auto parameters = node.find("dspUnitParameters");
    if (parameters == node.end() || !parameters->is_object())
        return std::nullopt;
    const auto bypass = parameters->find("bypass");
    if (bypass == parameters->end() || !bypass->is_boolean())
        return std::nullopt;
    return bypass->get<bool>();
}

} // namespace

std::map<std::string, bool> SimPresetBank::bypassStatesOf(const std::string& document)
{
    std::map<std::string, bool> states;
    const auto parsed = parse(document);
    const json* nodes = parsed ? nodesOf(*parsed) : nullptr;
    if (!nodes)
        return states;
    // Nodes without a boolean bypass get no entry here, whereas bypassBitsOf reports them as
    // false.
    for (const json& node : *nodes) {
        if (const auto bypassed = bypassOf(node))
            states[node.value("nodeId", std::string())] = *bypassed;
    }
    return states;
}

std::vector<bool> SimPresetBank::bypassBitsOf(const std::string& document)
{
    std::vector<bool> bits;
    const auto parsed = parse(document);
    const json* nodes = parsed ? nodesOf(*parsed) : nullptr;
    if (!nodes)
        return bits;
    // The chain runs along the connections (left channel) from the preset's input; the order of the
    // node objects says nothing.
    std::map<std::string, std::string> next;
    // No check is needed here, since nodesOf has already found this object.
    const auto graph = parsed->find("audioGraph");
    const auto connections = graph->find("connections");
    if (connections != graph->end() && connections->is_array()) {
        for (const json& connection : *connections) {
            if (!connection.is_object() || !connection.contains("input") || !connection.contains("output"))
                continue;
            const json& from = connection["input"];
            const json& to = connection["output"];
            // A connection's "input" is where the signal comes from and its "output" where it
            // goes. One without an index reads as -1 and is left out.
            if (from.is_object() && to.is_object() && from.value("index", -1) == 0)
                next[from.value("nodeId", std::string())] = to.value("nodeId", std::string());
        }
    }
    std::map<std::string, const json*> byId;
    for (const json& node : *nodes)
        if (node.is_object())
            byId[node.value("nodeId", std::string())] = &node;
    std::string at = "preset";
    // The hop limit ends the walk even when the connections form a loop that never returns to
    // "preset". Connections preset, a, amp, b, preset yield two bits, for a and then b; nodes the
    // walk does not reach yield none.
    for (std::size_t hops = 0; hops <= byId.size(); ++hops) {
        const auto link = next.find(at);
        if (link == next.end() || link->second == "preset")
            break;
        at = link->second;
        const auto node = byId.find(at);
        if (node == byId.end())
            break;
        // The amplifier node is passed through without a bit, so units behind it are still
        // collected.
        if (at != "amp")
            bits.push_back(bypassOf(*node->second).value_or(false));
    }
    return bits;
}

bool SimPresetBank::hasNode(const std::string& document, const std::string& nodeId)
{
    auto parsed = parse(document);
    return parsed && findNode(*parsed, nodeId) != nullptr;
}

std::optional<json> SimPresetBank::unitDefaults(AmpModel model, const std::string& unitId)
{
    const DefaultsTable& table = defaultsOf(model);
    const auto found = table.find(unitId);
    if (found == table.end())
        return std::nullopt;
    // The caller gets a copy and may change it without touching the shared table.
    return found->second;
}

} // namespace qoru::sim
