// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DSPUnitItemModel.h"

namespace qoru::vael::model {

// Converts one menu row to and from JSON, the constructor reading through deserialize.
DSPUnitItemModel::DSPUnitItemModel(const nlohmann::json& row)
{
    deserialize(row);
}

void DSPUnitItemModel::serialize(nlohmann::json& out) const
{
    out["TalsenId"] = talsenId_;
    out["menuName18Max"] = menuName_;
}

void DSPUnitItemModel::deserialize(const nlohmann::json& in)
{
    // Both reads can throw, so they go to locals first; a bad label then leaves the old id in
    // place.
    std::string id = in.at("TalsenId").get<std::string>();
    std::string label = in.at("menuName18Max").get<std::string>();
    talsenId_ = std::move(id);
    menuName_ = std::move(label);
}

} // namespace qoru::vael::model
