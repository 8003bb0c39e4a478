// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProductProfileModel.h"

#include "model/NodeModel.h"

namespace qoru::vael::model {

// Turns a profile document into two lists, amplifier units and effect categories, and answers from
// them which units fit a node. Both constructors end in deserialize, which fills the lists, and
// serialize writes them back in the shape deserialize reads.
ProductProfileModel::ProductProfileModel(const std::string& text)
{
    // The last two arguments make syntax errors throw and count comments in the text as errors.
    deserialize(nlohmann::json::parse(text, nullptr, true, false));
}

ProductProfileModel::ProductProfileModel(const nlohmann::json& profile)
{
    deserialize(profile);
}

std::vector<DSPUnitItemModel> ProductProfileModel::unitsForNodeId(const std::string& nodeId) const
{
    // Tested before the categories, so a category with this same name would never be consulted.
    if (nodeId == kZELTAmpKey) {
        return amps_;
    }
    for (const EffectCategoryModel& category : categories_) {
        if (category.categoryName() == nodeId) {
            return category.effects();
        }
    }
    return {};
}

void ProductProfileModel::serialize(nlohmann::json& out) const
{
    nlohmann::json categories = nlohmann::json::array();
    for (const EffectCategoryModel& category : categories_) {
        nlohmann::json object = nlohmann::json::object();
        category.serialize(object);
        categories.push_back(std::move(object));
    }
    // Starts as an array, not null, so that a profile without units writes [] and deserialize can
    // read it back.
    nlohmann::json units = nlohmann::json::array();
    for (const DSPUnitItemModel& unit : amps_) {
        nlohmann::json object = nlohmann::json::object();
        unit.serialize(object);
        units.push_back(std::move(object));
    }
    out["effectCategories"] = std::move(categories);
    out["amp"] = { { "dspUnits", std::move(units) } };
}

void ProductProfileModel::deserialize(const nlohmann::json& profile)
{
    std::vector<DSPUnitItemModel> amps;
    // get_ref throws unless the value is an array; iterating an object directly would walk its
    // values instead.
    for (const nlohmann::json& row :
        profile.at("amp").at("dspUnits").get_ref<const nlohmann::json::array_t&>()) {
        amps.emplace_back(row);
    }
    std::vector<EffectCategoryModel> categories;
    for (const nlohmann::json& category :
        profile.at("effectCategories").get_ref<const nlohmann::json::array_t&>()) {
        categories.emplace_back(category);
    }
    // Reached only after every row and category has been read, so a failure above leaves both old
    // lists in place.
    amps_ = std::move(amps);
    categories_ = std::move(categories);
}

} // namespace qoru::vael::model
