// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_types/Device.h"
#include "model/SignalChainModel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qoru::vael::model {

/// A family's factory presets, parsed, together with their texts exactly as embedded (which is what
/// goes to the amplifier when one is auditioned). The two lists stay index-aligned.
///
/// Filled once by the device facade before it hands the model out, only read afterwards; no locking.
class FactoryPresetsModel {
public:
    FactoryPresetsModel() = default;

    /// The embedded factory presets of `family` (2 or 3), in list order; empty for any other family.
    /// Throws as pushBack for a text that does not read.
    static FactoryPresetsModel forFamily(interface::Device family);

    /// Parses `text` strictly, reads it as a preset for `family` and appends the preset and the text.
    /// Parse and preset errors propagate and nothing is appended.
    void pushBack(const std::string& text, interface::Device family);

    std::size_t size() const { return presets_.size(); }
    const std::vector<SignalChainModel>& signalChains() const { return presets_; }
    /// Throws std::runtime_error "FactoryPresetsModel::signalChainModelForIndex out of bounds".
    const SignalChainModel& signalChainModelForIndex(std::size_t index) const;
    /// Throws std::runtime_error "FactoryPresetsModel::jsonForIndex out of bounds".
    const std::string& jsonForIndex(std::size_t index) const;

private:
    std::vector<SignalChainModel> presets_;
    std::vector<std::string> texts_;
};

} // namespace qoru::vael::model
