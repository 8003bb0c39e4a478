// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/Device.h"
#include "model/EmbeddedDeviceData.h"
#include "model/NodeModelFactory.h"
#include "model/ZELTCache.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qoru::fuzz {

/// One visible parameter of a unit, as its unit definition gives it.
struct VisibleParameter {
    std::string talsenId;
    vael::model::NodeModelFactory::Parameter definition;
};

/// Every visible parameter of every unit the embedded definitions of `family` (Brantor VX or
/// Dravik VX) hold, in definition order; the same list on every run.
inline std::vector<VisibleParameter> visible_parameters(vael::interface::Device family)
{
    const bool dravik = family == vael::interface::Device::DravikVX;
    const int count = dravik ? zelt::vx::dravik::kDspUnitDataDravikVXCount
                             : zelt::vx::brantor::kDspUnitDataBrantorVXCount;
    const char* const* texts
        = dravik ? zelt::vx::dravik::DspUnitDataDravikVXList : zelt::vx::brantor::DspUnitDataBrantorVXList;
    auto& factory = vael::model::NodeModelFactory::instance();
    std::vector<VisibleParameter> parameters;
    for (int i = 0; i < count; ++i) {
        const std::string talsenId = vael::model::ZELTCache::talsenIdOf(texts[i]);
        const auto node = factory.create(talsenId, family, "node");
        for (const auto& weak : node.parameters().visible())
            if (const auto parameter = weak.lock())
                parameters.push_back(
                    { talsenId, factory.parameter(talsenId, parameter->controlId(), family).lock() });
    }
    return parameters;
}

} // namespace qoru::fuzz
