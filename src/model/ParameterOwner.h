// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializable.h"
#include "model/ParameterModelBase.h"
#include "model/SharedDefinition.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qoru::vael::model {

/// The parameter set of one node: every parameter in definition order, lookup by control id and
/// by index, the visible and the reserved subsets, and the node's "dspUnitParameters" object.
///
/// Copying an owner copies its list, so the copy shares the parameter objects until
/// replaceParametersWithCopies(). The lookup by id and the visible and reserved subsets are one
/// immutable index shared by the copies (every node of a unit has the same), so making a node's set
/// builds no tables. Accessors hand out weak pointers, empty when nothing matches.
/// Threads: no locking; changed only on the thread that owns the node's preset.
class ParameterOwner : public qoru::ISerializable {
public:
    using Parameter = std::shared_ptr<ParameterModelBase>;
    using Parameters = std::vector<Parameter>;
    using WeakParameter = std::weak_ptr<ParameterModelBase>;

    ParameterOwner() = default;
    ParameterOwner(const ParameterOwner&) = default;
    ParameterOwner& operator=(const ParameterOwner&) = default;
    ~ParameterOwner() override = default;

    /// Replaces the whole set. A later parameter with the same control id replaces an earlier one
    /// in the lookup by id (both stay in the list of all).
    void add(const Parameters& list);
    /// Appends one parameter and files it by id and into visible or reserved.
    void add(const Parameter& parameter);

    /// node["dspUnitParameters"] = {control id: stored value, ...} for every parameter by id,
    /// hidden and reserved ones included; an empty object without parameters.
    void serialize(nlohmann::json& node) const override;
    /// Reads every parameter's value from node["dspUnitParameters"], or from
    /// node["defaultDspUnitParameters"] when that is absent (a unit definition), and gives every
    /// parameter node["nodeId"] (empty when absent). Throws std::runtime_error
    /// "ParameterOwner deserialize error for dsp parameters" when neither object is there, and the
    /// JSON library's type_error for a value of the wrong type; either way no parameter changes.
    void deserialize(const nlohmann::json& node) override;

    WeakParameter forId(const std::string& id) const;
    WeakParameter forIndex(std::size_t i) const;
    WeakParameter visibleForIndex(std::size_t i) const;
    WeakParameter reservedForIndex(std::size_t i) const;
    WeakParameter parameterForIndex(std::size_t i, const Parameters& list) const;

    std::vector<WeakParameter> visible() const;
    std::vector<WeakParameter> reserved() const;

    std::size_t allCount() const { return m_all.size(); }
    std::size_t visibleCount() const { return m_index->visible.size(); }
    std::size_t reservedCount() const { return m_index->reserved.size(); }

    /// Sets the node id of every parameter.
    void nodeId(const std::string& id);

    /// Swaps every parameter for an independent copy, so no other owner shares them.
    void replaceParametersWithCopies();

private:
    // Positions in m_all: by control id (the last of equal ids), visible ones, reserved ones.
    struct Index {
        std::unordered_map<std::string, std::size_t> byId;
        std::vector<std::size_t> visible;
        std::vector<std::size_t> reserved;
    };

    static void file(Index& index, const ParameterModelBase& parameter, std::size_t position);
    std::vector<WeakParameter> weakAt(const std::vector<std::size_t>& positions) const;
    WeakParameter weakAt(const std::vector<std::size_t>& positions, std::size_t i) const;

    Parameters m_all;
    SharedDefinition<Index> m_index;
};

} // namespace qoru::vael::model
