// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SignalChainModel.h"

namespace qoru::vael::model {

/// The writable form of a preset that the device model edits in place. Made from a preset, it
/// takes its info and nodes (sharing their parameter objects) and starts with the unknown family.
class MutableSignalChainModel : public SignalChainModel {
public:
    MutableSignalChainModel() = default;
    explicit MutableSignalChainModel(const SignalChainModel& preset);
    ~MutableSignalChainModel() override = default;

    using SignalChainModel::family;
    using SignalChainModel::presetInfo;

    NodeModelChainer& mutableNodeModelChainer() { return chain_; }
    void presetInfo(const PresetInfo& info) { info_ = info; }
    void family(interface::Device family) { family_ = family; }
};

} // namespace qoru::vael::model
