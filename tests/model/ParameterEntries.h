// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

namespace qoru::vael::model::testing {

/// A "uiParameters" entry with every required string key (the display name is the id) and
/// `extra` merged over them.
inline nlohmann::json uiParameter(
    const char* controlType, const char* controlId, const nlohmann::json& extra = nlohmann::json::object())
{
    nlohmann::json entry = { { "controlType", controlType }, { "controlId", controlId },
        { "displayName", controlId }, { "displayType", "knob" }, { "paramGuiObjectNameMaximized", "max" },
        { "paramGuiObjectNameMinimized", "min" } };
    entry.update(extra);
    return entry;
}

} // namespace qoru::vael::model::testing
