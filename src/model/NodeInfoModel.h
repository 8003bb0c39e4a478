// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializable.h"

#include <string>

namespace qoru::vael::model {

/// The "info" block of a DSP-unit definition, copied into every node of that unit: the unit's
/// names for the editor, the compact and the detail view, its category ("effect" or "utility")
/// and subcategory (the slot kind: "amp", "stomp", "mod", "delay", "reverb" or "utility").
class NodeInfoModel : public qoru::ISerializable {
public:
    NodeInfoModel() = default;

    const std::string& displayName() const { return displayName_; }
    const std::string& audioGuiObjectNameMinimized() const { return nameMinimized_; }
    const std::string& audioGuiOjbectNameMaximized() const { return nameMaximized_; }
    const std::string& category() const { return category_; }
    const std::string& subcategory() const { return subcategory_; }

    /// Sets "info" on `out` to an object with the five texts.
    void serialize(nlohmann::json& out) const override;
    /// Reads "info" of a definition or node document. Without "info" nothing changes; with it all
    /// five strings are required (JSON library errors otherwise), and nothing changes on failure.
    void deserialize(const nlohmann::json& in) override;

private:
    std::string displayName_;
    std::string nameMinimized_;
    std::string nameMaximized_;
    std::string category_;
    std::string subcategory_;
};

} // namespace qoru::vael::model
