// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/Device.h"

#include <nlohmann/json.hpp>

namespace qoru {

/// A model object whose reading depends on the amplifier family (its nodes take their parameters
/// from that family's unit definitions). `serialize` sets the object's own keys on the given JSON
/// value; `deserialize` throws the JSON library's exceptions or std::runtime_error for content it
/// cannot use.
class ISerializableWithDevice {
public:
    virtual ~ISerializableWithDevice() = default;
    virtual void serialize(nlohmann::json& out) const = 0;
    virtual void deserialize(const nlohmann::json& in, vael::interface::Device family) = 0;
};

} // namespace qoru
