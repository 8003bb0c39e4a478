// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NodeInfoModel.h"

namespace qoru::vael::model {

namespace {
const char* const kDisplayName = "displayName";
const char* const kMinimized = "audioGuiObjectNameMinimized";
const char* const kMaximized = "audioGuiObjectNameMaximized";
const char* const kCategory = "category";
const char* const kSubcategory = "subcategory";
} // namespace

void NodeInfoModel::serialize(nlohmann::json& out) const
{
    // A braced list made up only of string-and-value pairs becomes a JSON object. The assignment
    // replaces an earlier "info" as a whole.
    out["info"] = { { kDisplayName, displayName_ }, { kMinimized, nameMinimized_ },
        { kMaximized, nameMaximized_ }, { kCategory, category_ }, { kSubcategory, subcategory_ } };
}

void NodeInfoModel::deserialize(const nlohmann::json& in)
{
    // Tested before `contains`, so a null or an array counts as having no info.
    if (!in.is_object() || !in.contains("info"))
        return;
    const nlohmann::json& info = in["info"];
    // Filled aside and moved in at the end, so that a missing key or a non-string value throws
    // while this object still holds its old texts.
    NodeInfoModel read;
    read.displayName_ = info.at(kDisplayName).get<std::string>();
    read.nameMinimized_ = info.at(kMinimized).get<std::string>();
    read.nameMaximized_ = info.at(kMaximized).get<std::string>();
    read.category_ = info.at(kCategory).get<std::string>();
    read.subcategory_ = info.at(kSubcategory).get<std::string>();
    *this = std::move(read);
}

} // namespace qoru::vael::model
