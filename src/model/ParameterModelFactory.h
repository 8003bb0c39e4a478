// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ParameterModelBase.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace qoru::vael::model {

/// Turns the parameter part of a DSP-unit definition into parameter models, copies parameters,
/// and merges the parameters of two definitions of one unit. Stateless: create one where needed,
/// on any thread.
///
/// A definition is {"defaultDspUnitParameters": {id: default, ...},
///                  "ui": {"hasBypass"?: bool, "hasTap"?: bool, "uiParameters": [entry, ...]}}.
/// Errors propagate and nothing partial is returned: a missing key or a value of the wrong JSON
/// type throws the JSON library's out_of_range / type_error; an unknown "controlType" throws
/// std::runtime_error.
class ParameterModelFactory {
public:
    using Parameter = std::shared_ptr<ParameterModelBase>;
    using Parameters = std::vector<Parameter>;

    virtual ~ParameterModelFactory() = default;

    /// The reserved parameters ("bypass", then "tapTimeBPM", each only when "ui" asks for it),
    /// then one parameter per "uiParameters" entry, in order, with its default applied.
    Parameters create(const nlohmann::json& definition) const;

    /// Appends the reserved parameters "ui" asks for: "hasBypass" true gives a list-bool "bypass"
    /// with items "ON", "OFF" at false ("ON", not bypassed); "hasTap" true gives a continuous
    /// "tapTimeBPM" from 30 to 2000, format "%4.1f", linear, 1001 ticks, at 120. Both are hidden and
    /// reserved.
    void createReserved(Parameters& list, const nlohmann::json& ui) const;

    /// One parameter from one "uiParameters" entry, its value set from defaults[control id]
    /// (0, 0, the empty text or false when defaults has none).
    Parameter makeShared(const nlohmann::json& defaults, const nlohmann::json& entry) const;

    /// An independent copy (a continuous copy shares its tapers, which never change). Throws
    /// std::runtime_error for a parameter of type none and std::invalid_argument for an empty one.
    Parameter makeCopy(const Parameter& parameter) const;
    Parameters makeCopy(const Parameters& list) const;

    /// Replaces `list` by the parameters of `definition`, followed by the parameters of `list`
    /// whose control id the definition does not have; every parameter taken from `list` is hidden.
    /// `list` is left unchanged when `definition` fails to read.
    void updateVisibleParams(Parameters& list, const nlohmann::json& definition) const;

private:
    template <typename T, typename D>
    Parameter makeSharedType(const nlohmann::json& defaults, const nlohmann::json& entry, D fallback) const;
    template <typename T, typename D>
    void setDefaults(T& parameter, const nlohmann::json& defaults, D fallback) const;
    template <typename T> Parameter makeCopyType(const ParameterModelBase& parameter) const;
};

} // namespace qoru::vael::model
