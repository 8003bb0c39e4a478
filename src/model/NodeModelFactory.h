// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Singleton.h"
#include "device_types/Device.h"
#include "model/NodeModel.h"
#include "model/ParameterModelBase.h"
#include "model/ParameterOwner.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qoru::vael::model {

/// Builds nodes. For every unit and family it builds, on first need, a prototype parameter list from
/// the unit definitions (ZELTCache) and hands nodes fresh copies of it; nodes never hold prototypes.
/// What the copies hold of their own is their values and node id: the definition's texts, formats
/// and list entries, and the parameter set's index, stay shared with the prototype (immutable).
/// A VX unit that also exists in the older series takes its full parameter set from the older
/// definition, with visibility and presentation from its own family's definition.
///
/// Families 0 and 1 share the older-series entries, 2 is Brantor VX, 3 Dravik VX; any other family
/// has no entries.
///
/// Threads: the process-wide instance is used from the device-model thread (reading presets,
/// building nodes) and the interface thread (value conversions through `parameter`) at once. The
/// maps are guarded by a shared mutex; an entry, once stored, is immutable and stays alive as long
/// as anybody holds its parameters, so what the factory hands out never changes under the caller.
class NodeModelFactory : public qoru::Singleton<NodeModelFactory> {
public:
    using Parameter = std::shared_ptr<ParameterModelBase>;
    using WeakParameter = std::weak_ptr<ParameterModelBase>;

    /// One unit's prototype parameters in definition order, and the same objects by control id.
    struct Parameters {
        std::vector<Parameter> list;
        std::unordered_map<std::string, Parameter> byId;
        /// The same list as a node's parameter set: a node's set is a copy of it.
        ParameterOwner owner;
    };

    virtual ~NodeModelFactory() = default;

    /// A node read from a preset node object (see NodeModel::deserialize for its errors). A unit
    /// without a definition for the family gives a node without parameters and with an empty info.
    NodeModel create(const nlohmann::json& node, interface::Device family);
    /// A fresh node of `talsenId` with the definition's default values, carrying `nodeId`. Throws
    /// std::invalid_argument when the family has no definition of the unit.
    NodeModel create(const std::string& talsenId, interface::Device family, const std::string& nodeId);

    /// New copies of the unit's prototype parameters, building the entry when needed; empty when it
    /// cannot be built.
    std::vector<Parameter> fetchParameterListCopy(const std::string& talsenId, interface::Device family);
    /// The prototype parameter objects themselves (shared), building the entry when needed; empty
    /// when it cannot be built.
    std::vector<Parameter> fetchParameterList(const std::string& talsenId, interface::Device family);
    /// Builds and stores the unit's entry for the family (and the older series' entry on the way),
    /// replacing an earlier one; true on success. Definition errors propagate.
    bool createParameterList(const std::string& talsenId, interface::Device family);

    /// Copies the definition's info and tap parameter into `node`; nothing without a definition.
    void updateNodeModelInfo(const std::string& talsenId, NodeModel& node, interface::Device family) const;

    /// The prototype of one control in an entry already built; empty when the family is not 0 to 3,
    /// the unit has no entry yet or the control id is not in it. Builds nothing.
    WeakParameter parameter(
        const std::string& talsenId, const std::string& controlId, interface::Device family) const;

private:
    friend class qoru::Singleton<NodeModelFactory>;
    NodeModelFactory() = default;

    using Entry = std::shared_ptr<const Parameters>;
    using Map = std::unordered_map<std::string, Entry>;

    enum class Use { Shared, Copies };
    std::vector<Parameter> fetch(const std::string& talsenId, interface::Device family, Use use);
    /// The unit's entry, built when needed; null when it cannot be built.
    Entry fetchEntry(const std::string& talsenId, interface::Device family);
    /// The parameter set of a new node of the unit: copies of the prototypes; empty without an entry.
    ParameterOwner parametersForNode(const std::string& talsenId, interface::Device family);
    // Builds the entries without storing them; the older-series entry is set when one was built.
    bool buildEntries(
        const std::string& talsenId, interface::Device family, Entry& older, Entry& forFamily) const;
    Map* mapFor(interface::Device family);
    const Map* mapFor(interface::Device family) const;
    Entry find(const std::string& talsenId, interface::Device family) const;

    mutable std::shared_mutex mutex_;
    Map brantorVX_;
    Map dravikVX_;
    Map older_;
};

} // namespace qoru::vael::model
