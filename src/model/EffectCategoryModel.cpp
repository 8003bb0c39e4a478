// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EffectCategoryModel.h"

namespace qoru::vael::model {

// Converts one category and its units to and from JSON, leaving each row's keys to
// DSPUnitItemModel; the constructor reads through deserialize.
EffectCategoryModel::EffectCategoryModel(const nlohmann::json& category)
{
    deserialize(category);
}

void EffectCategoryModel::serialize(nlohmann::json& out) const
{
    out["categoryName"] = categoryName_;
    out["menuName18Max"] = menuName_;
    // Starting from an array keeps an empty category from being written as null, which deserialize
    // rejects.
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& unit : effects_) {
        nlohmann::json row;
        unit.serialize(row);
        rows.push_back(std::move(row));
    }
    out["dspUnits"] = std::move(rows);
}

void EffectCategoryModel::deserialize(const nlohmann::json& in)
{
    std::string name = in.at("categoryName").get<std::string>();
    std::string label = in.at("menuName18Max").get<std::string>();
    const nlohmann::json& rows = in.at("dspUnits");
    // Iterating a JSON null yields no elements, so without this test it would pass as an empty
    // list.
    if (!rows.is_array())
        throw nlohmann::json::type_error::create(302, "\"dspUnits\" must be an array", &rows);
    std::vector<DSPUnitItemModel> units;
    units.reserve(rows.size());
    for (const auto& row : rows)
        units.emplace_back(row);
    // Nothing above touches a member, so one bad row leaves the old category whole.
    categoryName_ = std::move(name);
    menuName_ = std::move(label);
    effects_ = std::move(units);
}

} // namespace qoru::vael::model
