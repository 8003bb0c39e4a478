// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DSPUnitItemModel.h"
#include "model/ISerializable.h"

#include <string>
#include <vector>

namespace qoru::vael::model {

/// A named group of selectable units: the units a slot of a preset may hold. The category name is
/// the node id of the slot it serves ("stomp", "mod", "delay", "reverb", "eq"), the label the
/// slot's menu text. Document: {"categoryName", "menuName18Max", "dspUnits": [row documents]}, all
/// three required.
class EffectCategoryModel : public qoru::ISerializable {
public:
    EffectCategoryModel() = default;
    /// Reads a category document; throws the JSON library's errors for a missing key or wrong type.
    explicit EffectCategoryModel(const nlohmann::json& category);

    const std::string& categoryName() const { return categoryName_; }
    const std::string& menuName() const { return menuName_; }
    const std::vector<DSPUnitItemModel>& effects() const { return effects_; }

    /// Sets the three keys on `out`; "dspUnits" is an empty array when there are no units.
    void serialize(nlohmann::json& out) const override;
    /// Replaces name, label and units, in document order; on failure the category keeps all three.
    void deserialize(const nlohmann::json& in) override;

private:
    std::string categoryName_;
    std::string menuName_;
    std::vector<DSPUnitItemModel> effects_;
};

} // namespace qoru::vael::model
