// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NodeModelFactory.h"

#include "base/LogEscape.h"
#include "model/ParameterModelFactory.h"
#include "model/ZELTCache.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <stdexcept>

namespace qoru::vael::model {

using interface::Device;

namespace {

// Turns unit definitions from ZELTCache into prototype entries kept per family, and builds nodes
// from copies of those prototypes. Both create methods give the node its parameter set first, then
// its info, and then read the JSON into it. Parameter lists and node sets go through fetchEntry,
// which looks in the family's map and on a miss calls buildEntries and stores the result. Building
// runs outside the mutex, so two threads may build the same unit at once; the lock covers just the
// map lookups and stores.
bool isMissing(const nlohmann::json& definition)
{
    return definition.is_null() || (definition.is_object() && definition.empty())
        || (definition.is_array() && definition.empty());
}

bool isOlderSeries(Device family)
{
    return family == Device::BrantorPW || family == Device::Dravik;
}

// When two parameters carry the same control id, both stay in the list while byId keeps the later
// one.
std::shared_ptr<const NodeModelFactory::Parameters> makeEntry(std::vector<NodeModelFactory::Parameter> list)
{
    auto entry = std::make_shared<NodeModelFactory::Parameters>();
    for (const auto& parameter : list) {
        entry->byId[parameter->controlId()] = parameter;
    }
    // Has to come before the move below, which takes the contents of list.
    entry->owner.add(list);
    entry->list = std::move(list);
    return entry;
}

} // namespace

NodeModel NodeModelFactory::create(const nlohmann::json& node, Device family)
{
    const std::string talsenId = node.at("TalsenId").get<std::string>();
    NodeModel result;
    // The parameter set must be in place before deserialize reads the node object into the node.
    result.parameters_ = parametersForNode(talsenId, family);
    updateNodeModelInfo(talsenId, result, family);
    result.deserialize(node);
    return result;
}

NodeModel NodeModelFactory::create(const std::string& talsenId, Device family, const std::string& nodeId)
{
    const nlohmann::json& definition = ZELTCache::instance().zelt(talsenId, family);
    // Checked first because the two calls below accept a unit without a definition and would leave
    // the node empty instead of failing.
    if (isMissing(definition)) {
        throw std::invalid_argument("NodeModelFactory::create no definition of " + talsenId);
    }
    NodeModel result;
    result.parameters_ = parametersForNode(talsenId, family);
    updateNodeModelInfo(talsenId, result, family);
    result.deserialize(definition);
    result.nodeId(nodeId);
    return result;
}

std::vector<NodeModelFactory::Parameter> NodeModelFactory::fetchParameterListCopy(
    const std::string& talsenId, Device family)
{
    return fetch(talsenId, family, Use::Copies);
}

std::vector<NodeModelFactory::Parameter> NodeModelFactory::fetchParameterList(
    const std::string& talsenId, Device family)
{
    return fetch(talsenId, family, Use::Shared);
}

std::vector<NodeModelFactory::Parameter> NodeModelFactory::fetch(
    const std::string& talsenId, Device family, Use use)
{
    const Entry entry = fetchEntry(talsenId, family);
    if (!entry) {
        return {};
    }
    // Shared hands out the entry's own objects, so a change made through that list reaches the
    // prototypes and later copies of them.
    return use == Use::Copies ? ParameterModelFactory().makeCopy(entry->list) : entry->list;
}

ParameterOwner NodeModelFactory::parametersForNode(const std::string& talsenId, Device family)
{
    const Entry entry = fetchEntry(talsenId, family);
    if (!entry) {
        return {};
    }
    ParameterOwner parameters = entry->owner;
    parameters.replaceParametersWithCopies();
    return parameters;
}

NodeModelFactory::Entry NodeModelFactory::fetchEntry(const std::string& talsenId, Device family)
{
    Map* map = mapFor(family);
    if (map == nullptr) {
        return {};
    }
    Entry entry = find(talsenId, family);
    if (!entry) {
        Entry older, forFamily;
        // No lock is held here: find has released its own, so other threads can go on reading the
        // maps while the definitions are parsed.
        if (!buildEntries(talsenId, family, older, forFamily)) {
            return {};
        }
        std::unique_lock lock(mutex_);
        // Another thread may have stored the unit meanwhile; keep the first entry so that every
        // caller sees the same prototypes.
        if (older) {
            older_.try_emplace(talsenId, older);
        }
        // For an older-series family map is older_ itself, so this finds the entry stored just
        // above and returns that one.
        entry = map->try_emplace(talsenId, forFamily).first->second;
    }
    return entry;
}

bool NodeModelFactory::createParameterList(const std::string& talsenId, Device family)
{
    Map* map = mapFor(family);
    if (map == nullptr) {
        return false;
    }
    Entry older, forFamily;
    if (!buildEntries(talsenId, family, older, forFamily)) {
        return false;
    }
    std::unique_lock lock(mutex_);
    if (older) {
        // Replaces, where fetchEntry keeps the first entry. Holders of the earlier entry keep its
        // parameters alive; a WeakParameter to one expires once the last holder is gone.
        older_.insert_or_assign(talsenId, older);
    }
    map->insert_or_assign(talsenId, forFamily);
    return true;
}

bool NodeModelFactory::buildEntries(
    const std::string& talsenId, Device family, Entry& older, Entry& forFamily) const
{
    const ParameterModelFactory parameters;
    const nlohmann::json& olderDefinition = ZELTCache::instance().zelt(talsenId, Device::BrantorPW);
    const bool hasOlder = !isMissing(olderDefinition);
    if (!hasOlder && isOlderSeries(family)) {
        SPDLOG_ERROR("NodeModelFactory::createParameterList PW {} not found", log_escape(talsenId));
        return false;
    }
    if (hasOlder) {
        older = makeEntry(parameters.create(olderDefinition));
    }
    if (isOlderSeries(family)) {
        forFamily = older;
        return true;
    }
    const nlohmann::json& definition = ZELTCache::instance().zelt(talsenId, family);
    // older may already be set here, but both callers drop it on false, so a VX family without its
    // own definition gets nothing stored.
    if (isMissing(definition)) {
        return false;
    }
    std::vector<Parameter> list;
    if (older) {
        // Works on copies because updateVisibleParams changes the list, and older's own objects
        // also serve the older-series families.
        list = parameters.makeCopy(older->list);
        parameters.updateVisibleParams(list, definition);
    } else {
        list = parameters.create(definition);
    }
    forFamily = makeEntry(std::move(list));
    return true;
}

void NodeModelFactory::updateNodeModelInfo(const std::string& talsenId, NodeModel& node, Device family) const
{
    const nlohmann::json& definition = ZELTCache::instance().zelt(talsenId, family);
    if (isMissing(definition)) {
        return;
    }
    // Info and tap parameter are read into locals and moved in at the end, so a definition that
    // throws halfway leaves the node unchanged.
    NodeInfoModel info = node.info_;
    info.deserialize(definition);
    std::string tapParameter = node.tapParameter_;
    // The presence of hasTap counts, not its value; with it, tapParameter must be a string or the
    // JSON library throws.
    if (definition.contains("ui") && definition.at("ui").is_object()
        && definition.at("ui").contains("hasTap")) {
        tapParameter = definition.at("ui").at("tapParameter").get<std::string>();
    }
    node.info_ = std::move(info);
    node.tapParameter_ = std::move(tapParameter);
}

NodeModelFactory::WeakParameter NodeModelFactory::parameter(
    const std::string& talsenId, const std::string& controlId, Device family) const
{
    // Holding the entry keeps byId alive during the lookup, even if createParameterList replaces
    // it on another thread.
    const Entry entry = find(talsenId, family);
    if (!entry) {
        return {};
    }
    const auto found = entry->byId.find(controlId);
    return found == entry->byId.end() ? WeakParameter() : WeakParameter(found->second);
}

NodeModelFactory::Entry NodeModelFactory::find(const std::string& talsenId, Device family) const
{
    const Map* map = mapFor(family);
    if (map == nullptr) {
        return {};
    }
    std::shared_lock lock(mutex_);
    const auto found = map->find(talsenId);
    // The shared pointer is copied while the lock is held, so the caller may use the entry
    // afterwards without it.
    return found == map->end() ? Entry() : found->second;
}

NodeModelFactory::Map* NodeModelFactory::mapFor(Device family)
{
    return const_cast<Map*>(static_cast<const NodeModelFactory*>(this)->mapFor(family));
}

const NodeModelFactory::Map* NodeModelFactory::mapFor(Device family) const
{
    switch (family) {
    case Device::BrantorPW:
    case Device::Dravik:
        return &older_;
    case Device::BrantorVX:
        return &brantorVX_;
    case Device::DravikVX:
        return &dravikVX_;
    default:
        return nullptr;
    }
}

} // namespace qoru::vael::model
