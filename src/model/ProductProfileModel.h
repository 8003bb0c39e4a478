// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DSPUnitItemModel.h"
#include "model/EffectCategoryModel.h"
#include "model/ISerializable.h"

#include <string>
#include <vector>

namespace qoru::vael::model {

/// A family's product profile: the units the user may choose for each slot of a preset. Document:
/// {"productFamily": family word (not kept), "effectCategories": [category documents], "amp":
/// {"dspUnits": [row documents]}}; a category's name is the node id of the slot it serves.
///
/// Filled once when made and only read afterwards; no locking.
class ProductProfileModel : public qoru::ISerializable {
public:
    ProductProfileModel() = default;
    /// Parses `text` strictly and reads it; throws the JSON library's parse error or as deserialize.
    explicit ProductProfileModel(const std::string& text);
    explicit ProductProfileModel(const nlohmann::json& profile);
    ~ProductProfileModel() override = default;

    const std::vector<EffectCategoryModel>& effectCategories() const { return categories_; }
    const std::vector<DSPUnitItemModel>& amps() const { return amps_; }

    /// The units that may replace the node `nodeId`: the amplifier units for "amp", otherwise the
    /// units of the category of that name; empty when there is none.
    std::vector<DSPUnitItemModel> unitsForNodeId(const std::string& nodeId) const;

    /// Sets "effectCategories" and "amp" on `out`; "productFamily" is not written.
    void serialize(nlohmann::json& out) const override;
    /// Replaces both lists. A missing "amp", "amp"."dspUnits" or "effectCategories", or a bad row or
    /// category, throws the JSON library's error and leaves the profile unchanged.
    void deserialize(const nlohmann::json& profile) override;

private:
    std::vector<EffectCategoryModel> categories_;
    std::vector<DSPUnitItemModel> amps_;
};

} // namespace qoru::vael::model
