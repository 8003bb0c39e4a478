// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/ItemLayout.h"

#include "assets/LayoutJson.h"

namespace qoru::vael::ui {

// Stores the row count and the per-row limit as plain integers, so an unbounded -1 survives a
// round trip unchanged.
void ItemLayout::serialize(nlohmann::json& out) const
{
    out["rows"] = rows_;
    out["max"] = rowMax_;
}

void ItemLayout::deserialize(const nlohmann::json& in)
{
    set_if_exists(rows_, in, "rows");
    set_if_exists(rowMax_, in, "max");
}

} // namespace qoru::vael::ui
