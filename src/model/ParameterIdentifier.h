// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qoru::vael::model {

/// Names one parameter of the current preset: the node it belongs to and its control id.
struct ParameterIdentifier {
    std::string nodeId;
    std::string parameterId;

    /// True when both fields equal the given strings byte for byte.
    bool isEqualTo(const std::string& node, const std::string& parameter) const
    {
        return nodeId == node && parameterId == parameter;
    }

    /// True while no parameter has been named yet.
    bool empty() const { return nodeId.empty() && parameterId.empty(); }
};

} // namespace qoru::vael::model
