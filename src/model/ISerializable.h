// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

namespace qoru {

/// A model object that writes itself into and reads itself from JSON. `serialize` sets the
/// object's own keys on the given JSON object and leaves other keys alone; `deserialize` throws
/// the JSON library's exceptions (out_of_range for a missing key, type_error for a wrong type)
/// or std::runtime_error for content it cannot use.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual void serialize(nlohmann::json& out) const = 0;
    virtual void deserialize(const nlohmann::json& in) = 0;
};

} // namespace qoru
