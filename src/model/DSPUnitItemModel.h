// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ISerializable.h"

#include <string>

namespace qoru::vael::model {

/// One selectable unit of a product profile: its id and its label in the effect-change menu.
/// Document: {"TalsenId": string, "menuName18Max": string}, both required. Every row is enabled.
class DSPUnitItemModel : public qoru::ISerializable {
public:
    DSPUnitItemModel() = default;
    /// Reads a row document; throws the JSON library's errors for a missing key or a non-string.
    explicit DSPUnitItemModel(const nlohmann::json& row);

    const std::string& talsenId() const { return talsenId_; }
    const std::string& menuName() const { return menuName_; }
    bool enabled() const { return enabled_; }

    /// Sets "TalsenId" and "menuName18Max" on `out`; the enabled flag is not written.
    void serialize(nlohmann::json& out) const override;
    /// Replaces id and label; on failure the row keeps both.
    void deserialize(const nlohmann::json& in) override;

private:
    std::string talsenId_;
    std::string menuName_;
    bool enabled_ = true;
};

} // namespace qoru::vael::model
