// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DSPUnitItemModel.h"
#include "model/SignalChainModel.h"

#include <string>
#include <vector>

namespace qoru::vael::interface {

/// What one connected amplifier can do and offers: slot count, preset-name rules, the DSP units a
/// node may take, and which node edits are allowed. Answers are fixed for a connection; any thread.
class IVaelDeviceDataSource {
public:
    virtual ~IVaelDeviceDataSource() = default;

    virtual int totalSlots() const = 0;
    /// The built-in factory presets, owned by the device; valid while it lives.
    virtual const std::vector<model::SignalChainModel>& factoryPresets() const = 0;
    virtual int maxPresetNameLength() const = 0;
    virtual std::string allowedPresetNameChars() const = 0;
    /// The DSP unit id of the amp node of the family's empty preset.
    virtual std::string emptyPresetAmpTalsenId() const = 0;
    virtual std::vector<model::DSPUnitItemModel> availableNodeTypesForReplacement(
        const std::string& nodeId) const = 0;
    virtual std::vector<model::DSPUnitItemModel> availableNodeTypesForAdd() const = 0;
    virtual bool canAddNode() const = 0;
    virtual bool canReplaceNode(const std::string& nodeId) const = 0;
    virtual bool canMoveNode(const std::string& nodeId) const = 0;
    virtual bool canBypassEffect(const std::string& nodeId) const = 0;
    virtual bool canDeleteNode(const std::string& nodeId) const = 0;
    virtual bool canUndoRedo() const = 0;
    /// Quick-access footswitch positions.
    virtual int qaSlotsCount() const = 0;
};

} // namespace qoru::vael::interface
